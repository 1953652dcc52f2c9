/*
 * Follows components from creation to destruction and records the callbacks they get, in order.
 * Probe writes "label.Callback" through a global pointer into the fixture's trace, and the tests
 * compare that list or the positions of entries in it. Around this sit checks of object lookups,
 * delayed destruction, blueprint copies, parenting and the class registry. Outside a
 * ConstructionScope, Awake and OnEnable run inside AddComponent, so a label set afterwards shows
 * up from Start onwards.
 */
#include <gtest/gtest.h>

#include "engine/core/Prefab.h"
#include "engine/core/Statics.h"
#include "engine/core/World.h"
#include "engine/time/Time.h"
#include "tests/testkit/TestWorld.h"

namespace tv {
namespace {

std::vector<std::string>* g_trace = nullptr;
void Trace(const std::string& s) {
  // The pointer is null while no fixture is alive, and callbacks arriving then are dropped.
  if (g_trace) g_trace->push_back(s);
}

class Probe : public MonoBehaviour {
  TV_CLASS(Probe, MonoBehaviour)
 public:
  static void Reflect(Reflector<Probe>& r) { TV_FIELD(r, label); }
  std::string label = "p";
  void Awake() override { Trace(label + ".Awake"); }
  void OnEnable() override { Trace(label + ".OnEnable"); }
  void Start() override { Trace(label + ".Start"); }
  void FixedUpdate() override { Trace(label + ".FixedUpdate"); }
  void Update() override { Trace(label + ".Update"); }
  void OnDisable() override { Trace(label + ".OnDisable"); }
  void OnDestroy() override { Trace(label + ".OnDestroy"); }
};

// Inherits Probe's tracing and differs in its execution order. Probe sets none, and the lower
// number here is expected to go first.
class Early : public Probe {
  TV_CLASS(Early, Probe)
 public:
  static void Reflect(Reflector<Early>& r) { r.ExecutionOrder(-100); }
};

struct LifecycleTest : ::testing::Test {
  test::TestWorld tw;
  std::vector<std::string> trace;
  LifecycleTest() { g_trace = &trace; }
  // Members are destroyed in reverse order, so trace goes before the world. Without this reset, an
  // OnDestroy during the world's teardown would write into a dead vector.
  ~LifecycleTest() override { g_trace = nullptr; }
  // Gives the first match, or -1 when there is none. As -1 is below any real index, the destroy
  // test first checks that OnDisable was recorded and then compares positions.
  int IndexOf(const std::string& s) {
    auto it = std::find(trace.begin(), trace.end(), s);
    return it == trace.end() ? -1 : static_cast<int>(it - trace.begin());
  }
};

TEST_F(LifecycleTest, awake_and_enable_at_creation_start_before_first_fixed_update_and_update) {
  auto* go = GameObject::Create("a");
  go->AddComponent<Probe>();
  EXPECT_EQ(trace, (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
  tw.StepFrames(1, 0.02f);
  EXPECT_LT(IndexOf("p.Start"), IndexOf("p.FixedUpdate"));
  EXPECT_LT(IndexOf("p.FixedUpdate"), IndexOf("p.Update"));
}

TEST_F(LifecycleTest, execution_order_runs_earlier_classes_first_whatever_creation_order) {
  auto* a = GameObject::Create("a")->AddComponent<Probe>();
  a->label = "late";
  auto* b = GameObject::Create("b")->AddComponent<Early>();
  b->label = "early";
  tw.StepFrames(2);
  // IndexOf finds the first match, so the earlier frames are dropped to compare the two updates
  // within one frame.
  trace.clear();
  tw.StepFrames(1);
  EXPECT_LT(IndexOf("early.Update"), IndexOf("late.Update"));
}

TEST_F(LifecycleTest, a_built_scene_wakes_earlier_classes_first_whatever_creation_order) {
  {
    // Waking waits until this scope closes. That lets the labels be set before Awake uses them,
    // and lets the classes be sorted first. Each component then gets Awake and OnEnable back to
    // back, rather than all Awakes coming first.
    World::ConstructionScope scope;
    GameObject::Create("a")->AddComponent<Probe>()->label = "late";
    GameObject::Create("b")->AddComponent<Early>()->label = "early";
  }
  EXPECT_EQ(trace, (std::vector<std::string>{"early.Awake", "early.OnEnable", "late.Awake",
                                             "late.OnEnable"}));
}

TEST_F(LifecycleTest, start_also_runs_earlier_classes_first_whatever_creation_order) {
  GameObject::Create("a")->AddComponent<Probe>()->label = "late";
  GameObject::Create("b")->AddComponent<Early>()->label = "early";
  // Awake has already run in creation order here, but Start waits for the first frame, which
  // leaves room to sort it.
  tw.StepFrames(1);
  EXPECT_LT(IndexOf("early.Start"), IndexOf("late.Start"));
}

TEST_F(LifecycleTest, deactivating_a_parent_disables_children_and_stops_their_updates) {
  auto* parent = GameObject::Create("parent");
  auto* child = GameObject::Create("child", parent->transform());
  child->AddComponent<Probe>()->label = "c";
  tw.StepFrames(1);
  trace.clear();
  parent->SetActive(false);
  // No frame has passed since SetActive, so the callback must have come from within that call.
  EXPECT_EQ(trace, (std::vector<std::string>{"c.OnDisable"}));
  EXPECT_FALSE(child->activeInHierarchy());
  tw.StepFrames(3);
  EXPECT_EQ(IndexOf("c.Update"), -1);
  parent->SetActive(true);
  EXPECT_EQ(trace.back(), "c.OnEnable");
}

TEST_F(LifecycleTest, object_built_inactive_wakes_when_first_activated) {
  GameObject* go;
  {
    // Without the scope, AddComponent would wake the probe before SetActive(false) is reached.
    World::ConstructionScope scope;
    go = GameObject::Create("x");
    go->AddComponent<Probe>();
    go->SetActive(false);
  }
  EXPECT_TRUE(trace.empty());
  go->SetActive(true);
  EXPECT_EQ(trace, (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
}

TEST_F(LifecycleTest, ref_reads_null_only_after_the_end_of_the_frame_of_destroy) {
  auto* go = GameObject::Create("doomed");
  Ref<Probe> ref = go->AddComponent<Probe>();
  Ref<GameObject> objRef = go;
  // Lets the probe start and run normally first, so the destruction below is that of a live,
  // enabled component.
  tw.StepFrames(1);
  Destroy(go);
  EXPECT_TRUE(ref);                                // still there until the frame ends
  EXPECT_EQ(GameObject::Find("doomed"), nullptr);  // but lookups skip it
  tw.StepFrames(1);
  EXPECT_FALSE(ref);
  EXPECT_FALSE(objRef);
  EXPECT_NE(IndexOf("p.OnDisable"), -1);
  EXPECT_LT(IndexOf("p.OnDisable"), IndexOf("p.OnDestroy"));
}

TEST_F(LifecycleTest, delayed_destroy_counts_game_time) {
  auto* go = GameObject::Create("later");
  Ref<GameObject> r = go;
  Destroy(go, 1.0f);
  // The delay is 1.0 second: the object is still there at 0.9 and gone at 1.1, with a margin on
  // both sides for the length of a frame.
  tw.StepSeconds(0.9f);
  EXPECT_TRUE(r);
  tw.StepSeconds(0.2f);
  EXPECT_FALSE(r);
}

TEST_F(LifecycleTest, lookups_follow_load_order_then_depth_first_persistent_last) {
  auto* persistent = GameObject::Create("p");
  persistent->SetTag("T");
  // Created first but expected last, because persistent objects are searched after the loaded
  // scenes.
  DontDestroyOnLoad(persistent);
  auto* a = GameObject::Create("a");
  auto* a1 = GameObject::Create("a1", a->transform());
  // Its parent is an earlier root than b, so going depth first reaches a1 before b even though it
  // lies deeper.
  a1->SetTag("T");
  auto* b = GameObject::Create("b");
  b->SetTag("T");
  auto tagged = GameObject::FindGameObjectsWithTag("T");
  ASSERT_EQ(tagged.size(), 3u);
  EXPECT_EQ(tagged[0], a1);
  EXPECT_EQ(tagged[1], b);
  EXPECT_EQ(tagged[2], persistent);
  EXPECT_EQ(GameObject::FindWithTag("T"), a1);
}

TEST_F(LifecycleTest, find_object_of_type_skips_inactive_but_get_component_does_not) {
  auto* go = GameObject::Create("hidden");
  auto* p = go->AddComponent<Probe>();
  go->SetActive(false);
  EXPECT_EQ(FindObjectOfType<Probe>(), nullptr);
  // Passing true includes inactive objects in the search. GetComponent needs no such flag, since
  // it asks one known object.
  EXPECT_EQ(FindObjectOfType<Probe>(true), p);
  EXPECT_EQ(go->GetComponent<Probe>(), p);
}

class Single : public MonoBehaviour {
  TV_CLASS(Single, MonoBehaviour)
 public:
  static void Reflect(Reflector<Single>&) {}
  static inline Ref<Single> Instance;
  // The first caller keeps the slot. The later one's whole object is expected to be gone after the
  // next frame.
  void Awake() override { ClaimInstance(Instance, this); }
};

TEST_F(LifecycleTest, single_instance_first_wins_and_statics_reset_with_the_world) {
  auto* first = GameObject::Create("one")->AddComponent<Single>();
  auto* second = GameObject::Create("two")->AddComponent<Single>();
  tw.StepFrames(1);
  EXPECT_EQ(Single::Instance.get(), first);
  EXPECT_EQ(GameObject::Find("two"), nullptr);
  (void)second;
  tw.Restart();
  // The static outlives the world, so it must read as empty after a restart or the next world
  // could not claim it.
  EXPECT_FALSE(Single::Instance);
}

TEST_F(LifecycleTest, blueprint_copies_are_named_clone_and_take_over_live_state) {
  Prefabs::Register("Crate", [](Transform* parent) {
    auto* root = GameObject::Create("Crate", parent);
    GameObject::Create("Lid", root->transform());
    root->AddComponent<Probe>()->label = "crate";
    return root;
  });
  auto* original = BuildPrefab("Crate");
  // From here the live object differs from its blueprint in a field, a child's active flag and its
  // own active flag, and the copy must show all three.
  original->GetComponent<Probe>()->label = "edited";
  original->transform()->GetChild(0)->gameObject->SetActive(false);
  original->SetActive(false);
  auto* copy = Instantiate(original);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->name(), "Crate(Clone)");
  EXPECT_FALSE(copy->activeSelf());
  EXPECT_FALSE(copy->transform()->GetChild(0)->gameObject->activeSelf());
  EXPECT_EQ(copy->GetComponent<Probe>()->label, "edited");
  // Built by name, this one comes from the blueprint and not from the edited object, yet gets the
  // same "(Clone)" suffix.
  auto* fresh = Instantiate("Crate", Vector3(1, 2, 3), QuatIdentity());
  EXPECT_EQ(fresh->name(), "Crate(Clone)");
  EXPECT_EQ(fresh->transform()->position(), Vector3(1, 2, 3));
  // This fixture's destructor leaves the blueprints alone, so the test removes its own.
  Prefabs::Clear();
}

TEST_F(LifecycleTest, unknown_blueprint_is_one_logged_error_and_null) {
  EXPECT_EQ(Instantiate("NoSuchThing"), nullptr);
  EXPECT_EQ(tw.logs().Count("NoSuchThing"), 1);
}

TEST_F(LifecycleTest, set_parent_keeps_world_pose_or_local_values) {
  auto* parent = GameObject::Create("parent");
  parent->transform()->SetPosition({10, 0, 0});
  parent->transform()->SetRotation(Euler(0, 90, 0));
  auto* a = GameObject::Create("a");
  a->transform()->SetPosition({0, 0, 5});
  // With true the world pose stays and the local one is worked out anew: under a parent at x 10
  // yawed 90 degrees, world (0, 0, 5) becomes local (-5, 0, -10). The checks allow a tolerance
  // because the rotation is not exact in floats.
  a->transform()->SetParent(parent->transform(), true);
  EXPECT_NEAR(a->transform()->position().z, 5.0f, 1e-4);
  EXPECT_NEAR(a->transform()->position().x, 0.0f, 1e-4);
  auto* b = GameObject::Create("b");
  b->transform()->SetPosition({0, 0, 5});
  // With false the numbers (0, 0, 5) are kept as local values, so the object moves in the world,
  // to x 10 + 5 = 15.
  b->transform()->SetParent(parent->transform(), false);
  EXPECT_NEAR(b->transform()->localPosition().z, 5.0f, 1e-4);
  // Local +Z of a parent yawed 90 degrees points along world +X.
  EXPECT_NEAR(b->transform()->position().x, 15.0f, 1e-4);
  EXPECT_EQ(b->transform()->root(), parent->transform());
  // a was attached first and holds index 0, so b comes in at 1 until it is moved to the front.
  EXPECT_EQ(b->transform()->GetSiblingIndex(), 1);
  b->transform()->SetAsFirstSibling();
  EXPECT_EQ(parent->transform()->GetChild(0), b->transform());
}

}  // namespace
}  // namespace tv

namespace tv {
namespace {
// No test creates an object of this class, so being found by name can only come from its
// declaration.
class NeverMade : public MonoBehaviour {
  TV_CLASS(NeverMade, MonoBehaviour)
 public:
  static void Reflect(Reflector<NeverMade>& r) { TV_OP(r, Poke); }
  void Poke() {}
};

// Makes no world at all: lookup by name, the operation list and the base class check must work
// without one. An unknown name gives null.
TEST(ClassRegistry, classes_are_known_by_name_before_any_object_exists) {
  const ClassInfo* ci = ClassInfo::FindByName("NeverMade");
  ASSERT_NE(ci, nullptr);
  EXPECT_NE(ci->FindOp("Poke"), nullptr);
  EXPECT_TRUE(ci->IsA(TypeOf<MonoBehaviour>()));
  EXPECT_EQ(ClassInfo::FindByName("NeverMadeTypo"), nullptr);
}
}  // namespace
}  // namespace tv
