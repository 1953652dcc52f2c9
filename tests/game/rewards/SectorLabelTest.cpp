/*
 * Puts a 3D text in front of a camera and checks the canvas label that SectorLabel drives from it.
 * Each check moves the text or changes the screen size, steps one frame so the label can follow,
 * then compares its anchored position with one computed from the same camera.
 */
#include "game/rewards/SectorLabel.h"

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMesh.h"
#include "tests/testkit/TestWorld.h"

namespace tv {
namespace {

// A 3D sector label in front of a camera and the canvas text that follows it on screen.
struct SectorLabelTest : ::testing::Test {
  test::TestWorld tw;
  Ref<TextMesh> source;
  Ref<Text> text;
  Ref<RectTransform> rect;
  Ref<Camera> cam;

  // Read while the fixture is built, before a case changes the static screen size, so TearDown can
  // put it back for later tests.
  int oldWidth = Screen::width(), oldHeight = Screen::height();

  void TearDown() override { Screen::SetResolution(oldWidth, oldHeight); }
  void SetUp() override {
    World::ConstructionScope scope;
    GameObject* camGo = GameObject::Create("Cam");
    camGo->transform()->SetPosition({0, 0, -10});
    cam = camGo->AddComponent<Camera>();
    GameObject* value = GameObject::Create("Value");
    source = value->AddComponent<TextMesh>();
    source->text = "250";
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* label = GameObject::Create("Label", canvas->transform());
    rect = label->AddComponent<RectTransform>();
    text = label->AddComponent<Text>();
    auto* follow = label->AddComponent<SectorLabel>();
    follow->source = source;
    follow->cam = cam;
  }
  // Gives the anchored position for a world point, measured from the middle of the screen and
  // scaled so that the screen height is 720 units. At 640 x 360 a pixel is 2 units, so a point 10
  // pixels right of the middle lands at x = 20.
  Vector2 Expected(const Vector3& world) const {
    const Vector3 p = cam->WorldToScreenPoint(world);
    const float units = 720.0f / static_cast<float>(Screen::height());
    return {(p.x - Screen::width() * 0.5f) * units, (p.y - Screen::height() * 0.5f) * units};
  }
};

TEST_F(SectorLabelTest, the_label_shows_the_sector_text_where_the_camera_sees_it) {
  struct Case {
    Vector3 at;
    int width, height;
  };
  for (const Case& c : {Case{{0, 0, 0}, 1280, 720}, Case{{2, 1.5f, 0}, 1280, 720},
                        Case{{-2.5f, -1, 0}, 640, 360}, Case{{1, -2, 3}, 1600, 720}}) {
    SCOPED_TRACE(c.width);
    // Set before the frame is stepped, since both the label and Expected depend on the current
    // size.
    Screen::SetResolution(c.width, c.height);
    source->transform->SetPosition(c.at);
    tw.StepFrames(1);
    const Vector2 want = Expected(c.at);
    EXPECT_NEAR(rect->anchoredPosition().x, want.x, 0.01f);
    EXPECT_NEAR(rect->anchoredPosition().y, want.y, 0.01f);
    EXPECT_TRUE(text->enabled());
    EXPECT_EQ(text->text, "250");
  }
  // Right of the middle on screen is right of the middle on the canvas, whatever the size.
  source->transform->SetPosition({2, 1, 0});
  tw.StepFrames(1);
  EXPECT_GT(rect->anchoredPosition().x, 50.0f);
  EXPECT_GT(rect->anchoredPosition().y, 25.0f);

  source->text = "1000";                        // the sector's value set later is shown too
  // The camera stands at z = -10 and sees the text at z = 0, so z = -20 lies at its back. The
  // label is hidden there but still takes the new text.
  source->transform->SetPosition({0, 0, -20});  // behind the camera
  tw.StepFrames(1);
  EXPECT_FALSE(text->enabled());
  EXPECT_EQ(text->text, "1000");
}

}  // namespace
}  // namespace tv
