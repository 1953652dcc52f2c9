// A child's screen rectangle under parents whose pivots sit anywhere, worked out by hand, and the
// same rectangles built by code in an awkward order and read from a scene file.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "app/ui/UiLayout.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "tests/testkit/TestWorld.h"

namespace tv {
namespace {

// Parent: 400 x 200 at the centre of a 1280 x 720 screen (one canvas unit is one pixel), pivot P.
// Child: anchors A..B, size S (sizeDelta), pivot Q, no position given.
struct Case {
  Vector2 parentPivot, anchorMin, anchorMax, size, childPivot;
  UiBox expected;  // screen pixels, lower left origin
};

// The parent's pivot is at the screen centre (640, 360), so its box is
// x0 = 640 - 400 Px, y0 = 360 - 200 Py. An unplaced child's pivot is on its anchor point.
const std::vector<Case> kCases = {
    // Parent pivot (0, 0): box 640..1040 x 360..560.
    {{0, 0}, {0.5f, 0.5f}, {0.5f, 0.5f}, {40, 20}, {0.5f, 0.5f}, {820, 450, 860, 470}},
    {{0, 0}, {0, 0}, {0, 0}, {40, 20}, {0, 0}, {640, 360, 680, 380}},
    {{0, 0}, {1, 1}, {1, 1}, {40, 20}, {1, 1}, {1000, 540, 1040, 560}},
    {{0, 0}, {0, 0}, {1, 1}, {-20, -10}, {0.5f, 0.5f}, {650, 365, 1030, 555}},
    // Parent pivot centred: box 440..840 x 260..460.
    {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {40, 20}, {0.5f, 0.5f}, {620, 350, 660, 370}},
    {{0.5f, 0.5f}, {1, 1}, {1, 1}, {40, 20}, {0.5f, 0.5f}, {820, 450, 860, 470}},
    {{0.5f, 0.5f}, {0, 0}, {1, 1}, {-20, -10}, {0.5f, 0.5f}, {450, 265, 830, 455}},
    // Parent pivot (1, 1): box 240..640 x 160..360.
    {{1, 1}, {0.5f, 0.5f}, {0.5f, 0.5f}, {40, 20}, {0.5f, 0.5f}, {420, 250, 460, 270}},
    {{1, 1}, {1, 1}, {1, 1}, {48, 28}, {1, 1}, {592, 332, 640, 360}},
    {{1, 1}, {0, 1}, {1, 1}, {0, 30}, {0.5f, 1}, {240, 330, 640, 360}},
    {{1, 1}, {0, 0}, {1, 1}, {-20, -10}, {0.5f, 0.5f}, {250, 165, 630, 355}},
    // Parent pivot (0, 1): box 640..1040 x 160..360.
    {{0, 1}, {0, 0}, {0, 0}, {40, 20}, {0.5f, 0.5f}, {620, 150, 660, 170}},
    {{0, 1}, {1, 0}, {1, 0}, {40, 20}, {1, 0}, {1000, 160, 1040, 180}},
    {{0, 1}, {0, 0}, {1, 0}, {0, 40}, {0.5f, 0}, {640, 160, 1040, 200}},
    {{0, 1}, {0, 0}, {1, 1}, {-20, -10}, {0.5f, 0.5f}, {650, 165, 1030, 355}},
};

std::string Vec(Vector2 v) { return fmt::format("[{}, {}]", v.x, v.y); }

struct UiRectLayoutTest : ::testing::Test {
  test::TestWorld tw;
  void SetUp() override { scenefile::TakeErrors(); }

  UiBox BoxOf(const char* name) {
    UiLayout layout;
    layout.Build(tw.world(), 1280, 720);
    for (const UiItem& it : layout.items())
      if (it.go->name() == name) return it.box;
    ADD_FAILURE() << "not laid out: " << name;
    return {};
  }

  // The canvas, the parent and the child as a scene file has them.
  void LoadFromFile(const Case& c) {
    const std::string text = fmt::format(
        R"({{"scene": "S", "objects": [{{"name": "Canvas", "rect": {{}},
             "components": [{{"class": "Canvas"}}],
             "children": [{{"name": "Parent",
               "rect": {{"pivot": {}, "size": [400, 200], "position": [0, 0]}},
               "children": [{{"name": "Child", "rect": {{"anchorMin": {}, "anchorMax": {},
                                                       "pivot": {}, "size": {}}}}}]}}]}}]}})",
        Vec(c.parentPivot), Vec(c.anchorMin), Vec(c.anchorMax), Vec(c.childPivot), Vec(c.size));
    const auto doc = scenefile::Json::parse(text);
    SceneManager::SetBuildList({{"S", [doc](Scene&) { scenefile::BuildScene(doc, "S.json"); }}});
    tw.LoadScene("S");
    EXPECT_TRUE(scenefile::TakeErrors().empty());
  }

  // The same objects made by code: the child first, the parent's pivot and size set afterwards.
  GameObject* BuildInCode(const Case& c) {
    auto* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
    auto* parent = GameObject::Create("Parent", canvas->transform())->AddComponent<RectTransform>();
    auto* child = GameObject::Create("Child", parent->transform)->AddComponent<RectTransform>();
    child->SetAnchoredPosition({0, 0});
    child->SetPivot(c.childPivot);
    child->SetAnchorMin(c.anchorMin);
    child->SetAnchorMax(c.anchorMax);
    child->SetSizeDelta(c.size);
    parent->SetPivot(c.parentPivot);
    parent->SetSizeDelta({400, 200});
    parent->SetAnchoredPosition({0, 0});
    return child->gameObject;
  }
};

void ExpectBox(const UiBox& got, const UiBox& want, const std::string& what) {
  EXPECT_FLOAT_EQ(got.x0, want.x0) << what;
  EXPECT_FLOAT_EQ(got.y0, want.y0) << what;
  EXPECT_FLOAT_EQ(got.x1, want.x1) << what;
  EXPECT_FLOAT_EQ(got.y1, want.y1) << what;
}

std::string Describe(const Case& c) {
  return fmt::format("parent pivot {}, anchors {}..{}", Vec(c.parentPivot), Vec(c.anchorMin),
                     Vec(c.anchorMax));
}

TEST_F(UiRectLayoutTest, a_child_from_a_scene_file_sits_on_its_anchors_whatever_the_parents_pivot) {
  for (const Case& c : kCases) {
    LoadFromFile(c);
    ExpectBox(BoxOf("Child"), c.expected, Describe(c));
  }
}

TEST_F(UiRectLayoutTest, a_child_built_in_code_lands_where_the_same_file_puts_it) {
  for (const Case& c : kCases) {
    LoadFromFile(c);
    const UiBox fromFile = BoxOf("Child");
    GameObject::Find("Canvas")->SetActive(false);
    GameObject* made = BuildInCode(c);
    UiLayout layout;
    layout.Build(tw.world(), 1280, 720);
    bool found = false;
    for (const UiItem& it : layout.items())
      if (it.go == made) {
        ExpectBox(it.box, fromFile, Describe(c));
        found = true;
      }
    EXPECT_TRUE(found) << Describe(c);
  }
}

TEST_F(UiRectLayoutTest,
       a_placement_that_moves_a_blueprints_pivot_keeps_its_children_on_their_anchors) {
  // The blueprint's badge hangs from the top-right corner of a centred box; the placement then
  // turns the box's pivot to its lower left and resizes it.
  scenefile::RegisterPrefab(scenefile::Json::parse(R"({"prefab": "Badged", "root": {
      "name": "Box", "rect": {"size": [200, 60]},
      "children": [{"name": "Badge", "rect": {"anchorMin": [1, 1], "anchorMax": [1, 1],
                                              "pivot": [1, 1], "size": [48, 28],
                                              "position": [-6, -6]}}]}})"),
                            "Badged.json");
  const auto doc = scenefile::Json::parse(R"({"scene": "S", "objects": [{"name": "Canvas",
      "rect": {}, "components": [{"class": "Canvas"}],
      "children": [{"prefab": "Badged", "rect": {"pivot": [0, 0], "size": [400, 100],
                                                 "position": [-100, -50]}}]}]})");
  SceneManager::SetBuildList({{"S", [doc](Scene&) { scenefile::BuildScene(doc, "S.json"); }}});
  tw.LoadScene("S");
  EXPECT_TRUE(scenefile::TakeErrors().empty());
  // Box: lower left at (640 - 100, 360 - 50), so 540..940 x 310..410.
  ExpectBox(BoxOf("Badged"), {540, 310, 940, 410}, "box");
  ExpectBox(BoxOf("Badge"), {886, 376, 934, 404}, "badge");
}

TEST_F(UiRectLayoutTest, corner_and_edge_controls_stay_there_when_the_screen_changes_size) {
  const auto doc = scenefile::Json::parse(R"({"scene": "S", "objects": [{"name": "Canvas",
      "rect": {}, "components": [{"class": "Canvas"}],
      "children": [
        {"name": "Corner", "rect": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                                    "size": [100, 50], "position": [10, 10]}},
        {"name": "Bar", "rect": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
                                 "size": [-40, 60], "position": [0, -20]},
         "children": [{"name": "End", "rect": {"anchorMin": [1, 0.5], "anchorMax": [1, 0.5],
                                               "pivot": [1, 0.5], "size": [30, 30],
                                               "position": [-5, 0]}}]}]}]})");
  SceneManager::SetBuildList({{"S", [doc](Scene&) { scenefile::BuildScene(doc, "S.json"); }}});
  tw.LoadScene("S");
  // Full screen at 1920 x 1080: one canvas unit is 1.5 pixels, the canvas still 1280 x 720 units.
  Canvas::SetScreenSize(1920, 1080);
  UiLayout layout;
  layout.Build(tw.world(), 1920, 1080);
  Canvas::SetScreenSize(1280, 720);
  std::vector<std::pair<const char*, UiBox>> want = {{"Corner", {15, 15, 165, 90}},
                                                     {"Bar", {30, 960, 1890, 1050}},
                                                     {"End", {1837.5f, 982.5f, 1882.5f, 1027.5f}}};
  for (auto& [name, box] : want) {
    bool found = false;
    for (const UiItem& it : layout.items())
      if (it.go->name() == name) {
        ExpectBox(it.box, box, name);
        found = true;
      }
    EXPECT_TRUE(found) << name;
  }
  // And back at the first size they are where they were.
  ExpectBox(BoxOf("Corner"), {10, 10, 110, 60}, "Corner again");
}

}  // namespace
}  // namespace tv
