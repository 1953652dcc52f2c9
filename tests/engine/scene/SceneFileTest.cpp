/*
 * Checks that JSON scene and blueprint files become live objects, and that mistakes in them become
 * readable error lines. Most tests load a scene from text, then read back the fields, references
 * and event bindings of a probe component. The loader gathers its errors in a list that TakeErrors
 * hands over and empties, so it has to be drained before a load whose errors are to be counted. A
 * faulty entry is reported while its neighbours are still built. The remaining tests cover copying
 * blueprints, dumping a scene and clashing names.
 */
#include "engine/scene/SceneFile.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/World.h"
#include "engine/io/Resources.h"
#include "engine/render/Material.h"
#include "engine/scene/AssetCatalog.h"
#include "engine/scene/AssetTypes.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIEvent.h"
#include "tests/testkit/TestWorld.h"

namespace tv {

// A component with a field of every kind a file can set, and operations for bindings.
class FileProbe : public MonoBehaviour {
  TV_CLASS(FileProbe, MonoBehaviour)
 public:
  // A file gives the mode as its number, so 2 becomes C.
  enum class Mode { A = 0, B = 1, C = 2 };
  // The names listed here are the keys a file may use under "fields"; a key that is not listed
  // ends in the "has no field" error.
  static void Reflect(Reflector<FileProbe>& r) {
    TV_FIELD(r, count);
    TV_FIELD(r, ratio);
    TV_FIELD(r, flag);
    TV_FIELD(r, label);
    TV_FIELD(r, tint);
    TV_FIELD(r, size);
    TV_FIELD(r, offset);
    TV_FIELD(r, turn);
    TV_FIELD(r, mode);
    TV_FIELD(r, other);
    TV_FIELD(r, peer);
    TV_FIELD(r, numbers);
    TV_FIELD(r, items);
    TV_FIELD(r, prefab);
    TV_FIELD(r, templates);
    TV_FIELD(r, look);
    TV_FIELD(r, clicked);
    TV_FIELD(r, moved);
    // Has a getter and no setter, so a file that tries to set it gets the read-only error.
    r.Property("readOnly", &FileProbe::ReadOnly);
    // Event bindings call these by name. Their signatures decide what a binding must supply:
    // nothing for Ping, a whole number for Take, a number for Ratio.
    TV_OP(r, Ping);
    TV_OP(r, Take);
    TV_OP(r, Ratio);
  }
  int count = 0;
  float ratio = 0;
  bool flag = false;
  std::string label;
  Color tint = Color::white();
  Vector2 size{0, 0};
  Vector3 offset{0, 0, 0};
  Quaternion turn = QuatIdentity();
  Mode mode = Mode::A;
  // A file writes these as a path to an object, and the field's type decides what is taken from
  // it: the Transform here, the FileProbe for peer, the object itself for items.
  Ref<Transform> other;
  Ref<FileProbe> peer;
  std::vector<int> numbers;
  std::vector<Ref<GameObject>> items;
  // Holds the name of a blueprint, not an object built from it.
  PrefabRef prefab;
  std::vector<PrefabRef> templates;
  Material look;
  UIEvent clicked;
  UIEventT<float> moved;
  int ReadOnly() const { return 7; }

  // Left out of Reflect, so a file cannot set these; they change only through the operations and
  // Awake.
  int pings = 0;
  int taken = 0;
  float lastRatio = 0;
  int awakeCount = 0;  // what the fields held when it woke
  void Awake() override { awakeCount = count; }
  void Ping() { ++pings; }
  // Adds up instead of overwriting, so one total can show several calls.
  void Take(int n) { taken += n; }
  void Ratio(float f) { lastRatio = f; }
};

namespace {
using scenefile::Json;

struct SceneFileTest : ::testing::Test {
  test::TestWorld tw;
  void SetUp() override {
    // Drops errors that an earlier test may have left, so each test counts from zero.
    scenefile::TakeErrors();
    RegisterResourceAssetTypes();
    // Gives the asset references in the test files something to find: Materials/Test resolves,
    // while Materials/Nope does not.
    Resources::Register<Material>("Materials/Test",
                                  std::make_shared<Material>(Material("Materials/Test")));
  }
  // Builds `text` as the scene being loaded and returns the load's errors.
  std::vector<std::string> Load(const std::string& text) {
    // The arguments after the text mean no callback, exceptions on and comments ignored, so
    // malformed text in a test throws here and never reaches the builder.
    const Json doc = Json::parse(text, nullptr, true, true);
    // The lambda keeps its own copy of doc, since the build list outlives this call. S.json is the
    // file name that the error lines will carry.
    SceneManager::SetBuildList({{"S", [doc](Scene&) { scenefile::BuildScene(doc, "S.json"); }}});
    tw.LoadScene("S");
    return scenefile::TakeErrors();
  }
  // Null both when no active object has the name and when the object has no FileProbe.
  FileProbe* Probe(const std::string& name) {
    GameObject* go = GameObject::Find(name);
    return go ? go->GetComponent<FileProbe>() : nullptr;
  }
};

TEST_F(SceneFileTest, every_kind_of_value_reaches_its_field_before_the_object_wakes) {
  // Registered before the load because the file names it; a blueprint that is unknown by then is
  // an error.
  Prefabs::Register("Blank", [](Transform* p) { return GameObject::Create("Blank", p); });
  // Rotations are written as Euler angles in degrees, colours as a list or a hex string. The
  // reference "." means the object that carries the component.
  const auto errors = Load(R"({"objects": [
    {"name": "Target", "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2]},
     "tag": "Player", "layer": 3},
    {"name": "P", "components": [{"class": "FileProbe", "fields": {
      "count": 42, "ratio": 0.25, "flag": true, "label": "hi", "tint": [1, 0, 0, 1],
      "size": [3, 4], "offset": [5, 6, 7], "turn": [0, 45, 0], "mode": 2,
      "other": {"ref": "/Target"}, "peer": {"ref": "."},
      "numbers": [1, 2, 3], "items": [{"ref": "/Target"}, {"ref": "."}],
      "prefab": {"prefab": "Blank"}, "templates": [{"prefab": "Blank"}, null],
      "look": {"asset": "Materials/Test"}
    }}]},
    {"name": "Hex", "components": [{"class": "FileProbe", "fields": {"tint": "#00FF0080"}}]}
  ]})");
  // The message is evaluated only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(errors.empty()) << errors.front();
  FileProbe* p = Probe("P");
  ASSERT_TRUE(p);
  // Awake copied count into awakeCount, so 42 proves the field was set first; fields set after
  // waking would leave 0 here.
  EXPECT_EQ(p->awakeCount, 42);
  EXPECT_EQ(p->count, 42);
  EXPECT_FLOAT_EQ(p->ratio, 0.25f);
  EXPECT_TRUE(p->flag);
  EXPECT_EQ(p->label, "hi");
  EXPECT_EQ(p->tint, Color(1, 0, 0, 1));
  EXPECT_EQ(p->size, Vector2(3, 4));
  EXPECT_EQ(p->offset, Vector3(5, 6, 7));
  // The file's angles were turned into a quaternion and back, so the comparison needs a tolerance.
  EXPECT_NEAR(EulerAngles(p->turn).y, 45.0f, 1e-3f);
  EXPECT_EQ(p->mode, FileProbe::Mode::C);
  GameObject* target = GameObject::Find("Target");
  ASSERT_TRUE(target);
  EXPECT_EQ(p->other.get(), target->transform());
  EXPECT_EQ(p->peer.get(), p);
  EXPECT_EQ(p->numbers, (std::vector<int>{1, 2, 3}));
  ASSERT_EQ(p->items.size(), 2u);
  EXPECT_EQ(p->items[0].get(), target);
  EXPECT_EQ(p->items[1].get(), p->gameObject);
  EXPECT_EQ(p->prefab.name, "Blank");
  ASSERT_EQ(p->templates.size(), 2u);
  // A null in a list gives an empty entry that keeps its place.
  EXPECT_TRUE(p->templates[1].empty());
  EXPECT_EQ(p->look.name(), "Materials/Test");
  EXPECT_EQ(target->tag(), "Player");
  EXPECT_EQ(target->layer(), 3);
  EXPECT_EQ(target->transform()->localPosition(), Vector3(1, 2, 3));
  EXPECT_EQ(target->transform()->localScale(), Vector3(2, 2, 2));
  EXPECT_NEAR(Probe("Hex")->tint.g, 1.0f, 1e-6f);
  // The hex pairs are red, green, blue and alpha: FF is 255 / 255 = 1, and 80 is 128 / 255, about
  // 0.5.
  EXPECT_NEAR(Probe("Hex")->tint.a, 128 / 255.0f, 1e-6f);
}

TEST_F(SceneFileTest, references_reach_up_down_and_across_the_tree_and_pick_the_nth_namesake) {
  // A path starting with a slash begins at the scene's root, others begin at the object that
  // carries the component, and ".." climbs to the parent. From Leaf, "../.." passes Mid and ends
  // at Root. Root itself points down to Leaf, which stands later in the file, so references can be
  // resolved only once the objects exist.
  const auto errors = Load(R"({"objects": [
    {"name": "Root", "components": [{"class": "FileProbe", "fields": {"other": {"ref": "Mid/Leaf"}}}],
     "children": [
       {"name": "Mid", "children": [
         {"name": "Leaf", "components": [{"class": "FileProbe", "fields": {
            "other": {"ref": "../.."}, "peer": {"ref": "../../Twin#2"}}}]}]},
       {"name": "Twin", "components": [{"class": "FileProbe", "fields": {"count": 1}}]},
       {"name": "Twin", "components": [{"class": "FileProbe", "fields": {"count": 2,
          "other": {"ref": "../Mid"}}}]}
     ]},
    {"name": "Later", "components": [{"class": "FileProbe", "fields": {"peer": {"ref": "/Root"}}}]}
  ]})");
  ASSERT_TRUE(errors.empty()) << errors.front();
  GameObject* root = GameObject::Find("Root");
  GameObject* leaf = root->transform()->Find("Mid/Leaf")->gameObject;
  EXPECT_EQ(root->GetComponent<FileProbe>()->other.get(), leaf->transform());
  EXPECT_EQ(leaf->GetComponent<FileProbe>()->other.get(), root->transform());
  ASSERT_TRUE(leaf->GetComponent<FileProbe>()->peer);
  // Namesakes are counted from 1, so Twin#2 is the second Twin, the one with count 2.
  EXPECT_EQ(leaf->GetComponent<FileProbe>()->peer->count, 2);
  EXPECT_EQ(Probe("Later")->peer.get(), root->GetComponent<FileProbe>());
}

TEST_F(SceneFileTest, events_bind_with_and_without_argument_and_pass_the_events_own_value) {
  // A binding calls its operation with nothing, with a fixed "arg" from the file or, when
  // "dynamic" is true, with the value the event is invoked with. The last kind needs an event that
  // carries a value, such as moved.
  const auto errors = Load(R"({"objects": [
    {"name": "Receiver", "components": [{"class": "FileProbe"}]},
    {"name": "Panel", "active": true},
    {"name": "Button", "components": [{"class": "FileProbe", "fields": {
      "clicked": [{"target": "/Receiver", "op": "Ping"},
                  {"target": "/Receiver", "op": "Take", "arg": 5},
                  {"target": "/Panel", "op": "SetActive", "arg": false}],
      "moved": [{"target": "/Receiver", "op": "Ratio", "dynamic": true},
                {"target": "/Receiver", "op": "Take", "arg": 1}]
    }}]}
  ]})");
  ASSERT_TRUE(errors.empty()) << errors.front();
  FileProbe* button = Probe("Button");
  FileProbe* receiver = Probe("Receiver");
  button->clicked.Invoke();
  EXPECT_EQ(receiver->pings, 1);
  EXPECT_EQ(receiver->taken, 5);
  EXPECT_FALSE(GameObject::Find("Panel"));  // inactive now, so lookups skip it
  button->moved.Invoke(0.75f);
  EXPECT_FLOAT_EQ(receiver->lastRatio, 0.75f);
  // 5 from the click plus the fixed 1 bound to this event; the 0.75 went to Ratio alone.
  EXPECT_EQ(receiver->taken, 6);
}

TEST_F(SceneFileTest, a_placed_blueprint_takes_overrides_added_parts_and_outside_references) {
  // Inside a blueprint a leading slash means the blueprint's own root, so "/Arm" stays the kit's
  // arm wherever the kit is placed and whatever it is renamed to.
  scenefile::RegisterPrefab(Json::parse(R"({"prefab": "Kit", "root": {
    "name": "Kit", "components": [{"class": "FileProbe", "fields": {"count": 1, "other": {"ref": "/Arm"}}}],
    "children": [{"name": "Arm", "components": [{"class": "FileProbe", "fields": {"count": 2}}]},
                 {"name": "Leg"}]}})"),
                            "Kit.json");
  // "modify" finds parts by their path in the blueprint and changes just the fields it names, so
  // Arm gains a peer and keeps its count of 2. With "add" true it attaches another component
  // instead of changing the present one. References written in the scene start from the scene's
  // root, which is how "/Outside" reaches an object beside the kit.
  const auto errors = Load(R"({"objects": [
    {"name": "Outside", "components": [{"class": "FileProbe", "fields": {"count": 9}}]},
    {"prefab": "Kit", "name": "MyKit", "transform": {"position": [0, 5, 0]},
     "modify": [{"path": ".", "components": [{"class": "FileProbe", "fields": {"count": 10}}]},
                {"path": "Arm", "components": [{"class": "FileProbe", "fields": {"peer": {"ref": "/Outside"}}}]},
                {"path": "Leg", "active": false, "name": "Stump"},
                {"path": "Arm", "components": [{"class": "FileProbe", "add": true, "fields": {"count": 3}}]}],
     "children": [{"name": "Extra", "components": [{"class": "FileProbe", "fields": {"other": {"ref": ".."}}}]}]}
  ]})");
  ASSERT_TRUE(errors.empty()) << errors.front();
  GameObject* kit = GameObject::Find("MyKit");
  ASSERT_TRUE(kit);
  EXPECT_EQ(kit->prefabName(), "Kit");
  EXPECT_EQ(kit->transform()->localPosition(), Vector3(0, 5, 0));
  EXPECT_EQ(kit->GetComponent<FileProbe>()->count, 10);
  GameObject* arm = kit->transform()->Find("Arm")->gameObject;
  EXPECT_EQ(kit->GetComponent<FileProbe>()->other.get(), arm->transform());  // its own reference
  const auto armProbes = arm->GetComponents<FileProbe>();
  // The blueprint's component comes first and the added one after it, so the indices below are
  // fixed.
  ASSERT_EQ(armProbes.size(), 2u);
  EXPECT_EQ(armProbes[0]->count, 2);
  EXPECT_EQ(armProbes[0]->peer.get(), Probe("Outside"));
  EXPECT_EQ(armProbes[1]->count, 3);
  // Leg is found under its new name. Unlike GameObject::Find, the transform's Find also reaches
  // inactive children.
  ASSERT_TRUE(kit->transform()->Find("Stump"));
  EXPECT_FALSE(kit->transform()->Find("Stump")->gameObject->activeSelf());
  GameObject* extra = kit->transform()->Find("Extra")->gameObject;
  EXPECT_EQ(extra->GetComponent<FileProbe>()->other.get(), kit->transform());
  // Instantiate by name still builds the blueprint as its file says.
  GameObject* copy = Instantiate("Kit");
  ASSERT_TRUE(copy);
  // 1 from the blueprint and not the placement's 10: overrides change the placed object and leave
  // the registered blueprint as it was.
  EXPECT_EQ(copy->GetComponent<FileProbe>()->count, 1);
}

struct Mistake {
  // Shown in failure messages and turned into the test's name, so it must be unique within the
  // table.
  const char* what;
  const char* fields;  // the component's fields, or a whole object when it starts with '{"name'
  const char* error;   // a piece of the one error line
};

// Joins the fixture with the parameter interface, so the table's cases can use Load and Probe.
class SceneFileMistakes : public SceneFileTest, public ::testing::WithParamInterface<Mistake> {};

TEST_P(SceneFileMistakes, give_one_error_line_with_file_and_path_and_the_rest_still_loads) {
  const Mistake& m = GetParam();
  // rfind with position 0 can match only at the very start, which makes it a prefix test. A whole
  // object is used as it stands; bare fields are wrapped in an object named Bad with one
  // FileProbe.
  const std::string bad =
      std::string(m.fields).rfind("{\"name", 0) == 0
          ? std::string(m.fields)
          : std::string(R"({"name": "Bad", "components": [{"class": "FileProbe", "fields": )") +
                m.fields + "}]}";
  // The faulty object hangs under Holder, so the expected path begins with /Holder. Receiver is
  // there for the event cases to bind to, and Good comes after the mistake to show that loading
  // went on.
  const auto errors = Load(std::string(R"({"objects": [
    {"name": "Receiver", "components": [{"class": "FileProbe"}]},
    {"name": "Holder", "children": [)") +
                           bad + R"(]},
    {"name": "Good", "components": [{"class": "FileProbe", "fields": {"count": 4}}]}
  ]})");
  // The message is built only when the count is not 1, so a list that is not empty has at least
  // two entries and errors[1] exists. It shows the first line too many.
  ASSERT_EQ(errors.size(), 1u) << m.what << ": " << (errors.empty() ? "" : errors[1]);
  EXPECT_NE(errors[0].find("S.json: /Holder"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find(m.error), std::string::npos) << errors[0];
  ASSERT_TRUE(Probe("Good"));
  EXPECT_EQ(Probe("Good")->count, 4);
}

// Each row runs as a test of its own. The range case uses 3000000000 because a 32-bit int ends at
// 2147483647, and 1.5 is refused, not rounded. The rows that begin with a name replace the whole
// object, as their mistake lies outside the fields of a FileProbe.
INSTANTIATE_TEST_SUITE_P(
    Table, SceneFileMistakes,
    ::testing::Values(
        Mistake{"unknown class", R"({"name": "Bad", "components": [{"class": "Nope"}]})",
                "unknown class Nope"},
        Mistake{"unknown field", R"({"cuont": 1})", "FileProbe has no field cuont"},
        Mistake{"read-only field", R"({"readOnly": 1})", "FileProbe.readOnly is read-only"},
        Mistake{"int past the range of an int", R"({"count": 3000000000})", "out of range"},
        Mistake{"fraction for an int", R"({"count": 1.5})", "wants a whole number"},
        Mistake{"text for a number", R"({"ratio": "fast"})", "wants a number"},
        Mistake{"short vector", R"({"offset": [1, 2]})", "wants [x, y, z]"},
        Mistake{"broken reference", R"({"other": {"ref": "../Nobody"}})", "names no object"},
        Mistake{"reference to the wrong class", R"({"peer": {"ref": "/Holder"}})",
                "has no FileProbe"},
        Mistake{"missing asset", R"({"look": {"asset": "Materials/Nope"}})",
                "no Material asset named Materials/Nope"},
        Mistake{
            "unknown mesh",
            R"({"name": "Bad", "components": [{"class": "MeshFilter", "fields": {"mesh": {"asset": "Cubee"}}}]})",
            "no Mesh asset named Cubee"},
        Mistake{"missing blueprint", R"({"prefab": {"prefab": "Nope"}})",
                "no blueprint named Nope"},
        Mistake{"bad list item", R"({"numbers": [1, "x"]})", "item 1"},
        Mistake{"unknown operation", R"({"clicked": [{"target": "/Receiver", "op": "Pnig"}]})",
                "no operation Pnig"},
        Mistake{"argument of the wrong kind",
                R"({"clicked": [{"target": "/Receiver", "op": "Take", "arg": "five"}]})",
                "Take argument wants a whole number"},
        Mistake{"argument to an operation without one",
                R"({"clicked": [{"target": "/Receiver", "op": "Ping", "arg": 1}]})",
                "Ping takes no argument"},
        Mistake{"missing argument", R"({"clicked": [{"target": "/Receiver", "op": "Take"}]})",
                "Take needs an argument"},
        Mistake{"binding to a missing target",
                R"({"clicked": [{"target": "/Nobody", "op": "Ping"}]})", "names no object"},
        Mistake{"unknown object key", R"({"name": "Bad", "children": [], "colour": 1})",
                "unknown key colour"},
        Mistake{"placement of a missing blueprint", R"({"name": "Bad", "prefab": "Nope"})",
                "no blueprint named Nope"}),
    [](const auto& info) {
      std::string n = info.param.what;
      // Test names may hold only letters, digits and underscores, so "read-only field" becomes
      // read_only_field. The cast matters because isalnum is undefined for negative char values.
      for (char& c : n)
        if (!isalnum(static_cast<unsigned char>(c))) c = '_';
      return n;
    });

TEST_F(SceneFileTest, a_file_that_is_not_json_is_one_error_and_builds_nothing) {
  test::TempDir dir;
  const auto path = dir.path() / "broken.json";
  FILE* f = fopen(path.c_str(), "w");
  // The text breaks off inside an object, so the parser hits the end of the input.
  fputs("{\"objects\": [ {\"name\": ", f);
  // Closing flushes the text to disk before ReadFile opens the path.
  fclose(f);
  Json doc;
  // Bad text in a file gives false and an error line that names the file, not an exception as in
  // Load.
  EXPECT_FALSE(scenefile::ReadFile(path, doc));
  const auto errors = scenefile::TakeErrors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("broken.json"), std::string::npos);
}

TEST_F(SceneFileTest,
       copies_of_a_blueprint_keep_list_asset_and_event_fields_pointing_into_the_copy) {
  // The item and the click binding both point at the child Icon, which gives the copy below two
  // kinds of inner reference to carry over.
  scenefile::RegisterPrefab(Json::parse(R"({"prefab": "Row", "root": {
    "name": "Row", "components": [{"class": "FileProbe", "fields": {
      "items": [{"ref": "Icon"}], "look": {"asset": "Materials/Test"}, "numbers": [4, 5],
      "clicked": [{"target": "Icon", "op": "Ping"}]}}],
    "children": [{"name": "Icon", "components": [{"class": "FileProbe"}]}]}})"),
                            "Row.json");
  GameObject* original = Instantiate("Row");
  ASSERT_TRUE(original);
  auto* probe = original->GetComponent<FileProbe>();
  // Changed on the live object and not in the blueprint, so a copy rebuilt from the file alone
  // would lack the 6.
  probe->numbers.push_back(6);
  Material live = probe->look.Clone();  // a run-time material has no path to load it back by
  probe->look = live;
  GameObject* copy = Instantiate(original);
  ASSERT_TRUE(copy);
  auto* c = copy->GetComponent<FileProbe>();
  GameObject* icon = copy->transform()->Find("Icon")->gameObject;
  EXPECT_EQ(c->numbers, (std::vector<int>{4, 5, 6}));
  ASSERT_EQ(c->items.size(), 1u);
  // The reference has moved along: it names the copy's Icon and not the original's.
  EXPECT_EQ(c->items[0].get(), icon);
  // The copy shares the run-time material instead of cloning it again.
  EXPECT_TRUE(c->look.SameAsset(live));
  // Only the copy's event is invoked, so a binding still tied to the original would raise the
  // wrong Icon's count.
  c->clicked.Invoke();
  EXPECT_EQ(icon->GetComponent<FileProbe>()->pings, 1);
  EXPECT_EQ(original->transform()->Find("Icon")->gameObject->GetComponent<FileProbe>()->pings, 0);
  EXPECT_TRUE(scenefile::TakeErrors().empty());
}

TEST_F(SceneFileTest, a_dump_reads_back_to_the_same_dump) {
  // A points at C, which comes later and sits under the inactive B, so the reference has to be
  // found without the lookup that skips inactive objects.
  Load(R"({"objects": [
    {"name": "A", "transform": {"position": [1, 2, 3], "rotation": [10, 20, 30]},
     "components": [{"class": "FileProbe", "fields": {"count": 3, "other": {"ref": "/B/C"},
       "clicked": [{"target": "/B/C", "op": "Take", "arg": 2}], "look": {"asset": "Materials/Test"}}}]},
    {"name": "B", "active": false, "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [10, 20]},
     "children": [{"name": "C", "components": [{"class": "FileProbe"}]}]}
  ]})");
  const Json first = scenefile::DumpScene(*SceneManager::GetActiveScene());
  // The dump is itself a scene file, so it goes through the same loader as the text above.
  Load(first.dump());
  const Json second = scenefile::DumpScene(*SceneManager::GetActiveScene());
  // Dump is compared with dump, not with the source text, so the check does not depend on how the
  // source spelled its values.
  EXPECT_EQ(first["objects"], second["objects"]);
  // The live reference is written back as a path from the scene's root.
  EXPECT_EQ(first["objects"][0]["components"][0]["fields"]["other"], Json({{"ref", "/B/C"}}));
  // Inactive objects are part of the dump and keep their state.
  EXPECT_EQ(first["objects"][1]["active"], false);
}

TEST_F(SceneFileTest, a_blueprint_name_taken_by_two_files_is_one_error_and_the_first_file_wins) {
  test::TempDir dir;
  std::filesystem::create_directories(dir.path() / "prefabs" / "b");
  // Both files define a blueprint named Twin and differ only in count, which later tells whose
  // definition is in use.
  auto write = [&](const std::string& rel, int count) {
    FILE* f = fopen((dir.path() / "prefabs" / rel).c_str(), "w");
    fprintf(
        f,
        R"({"prefab": "Twin", "root": {"name": "Twin", "components": [{"class": "FileProbe", "fields": {"count": %d}}]}})",
        count);
    fclose(f);
  };
  write("a.json", 1);
  // Lies in a subfolder, so the clash is noticed only if the folder is searched in depth.
  write("b/c.json", 2);
  scenefile::RegisterPrefabFolder(dir.path() / "prefabs");
  const auto errors = scenefile::TakeErrors();
  ASSERT_EQ(errors.size(), 1u);
  // The error names the file that already holds the name, with its path starting at the registered
  // folder.
  EXPECT_NE(errors[0].find("blueprint Twin is already defined in prefabs/a.json"),
            std::string::npos)
      << errors[0];
  GameObject* twin = Instantiate("Twin");
  ASSERT_TRUE(twin);
  // 1 is the count from a.json; the definition in b/c.json was not taken.
  EXPECT_EQ(twin->GetComponent<FileProbe>()->count, 1);
}

TEST(RegistryTest, a_name_registered_twice_on_one_class_is_refused_and_reported) {
  ClassInfo ci("Twice", nullptr);
  // The list of errors is shared by all classes, so the test measures its growth and not its size.
  const size_t before = ClassInfo::RegistrationErrors().size();
  FieldInfo f;
  f.name = "x";
  ci.AddField(f);
  // The same name again on the same class adds exactly one error, which names both the class and
  // the field.
  ci.AddField(f);
  ASSERT_EQ(ClassInfo::RegistrationErrors().size(), before + 1);
  EXPECT_NE(ClassInfo::RegistrationErrors().back().find("Twice: field x registered twice"),
            std::string::npos);
}

}  // namespace
}  // namespace tv
