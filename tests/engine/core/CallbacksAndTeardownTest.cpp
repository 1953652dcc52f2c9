// Objects and components made, destroyed or moved from inside lifecycle callbacks. Several of
// these only fail loudly under the sanitizer build (a freed component left in a dispatch list).
#include <gtest/gtest.h>

#include "engine/core/Prefab.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "tests/testkit/TestWorld.h"

namespace tv {
namespace {

std::vector<std::string>* g_trace = nullptr;
void Trace(const std::string& s) {
  if (g_trace) g_trace->push_back(s);
}

class Ticker : public MonoBehaviour {
  TV_CLASS(Ticker, MonoBehaviour)
 public:
  static void Reflect(Reflector<Ticker>&) {}
  static inline int updates = 0;
  void Update() override { ++updates; }
};

// Makes a short-lived effect and destroys it again within one Update.
class MuzzleFlash : public MonoBehaviour {
  TV_CLASS(MuzzleFlash, MonoBehaviour)
 public:
  static void Reflect(Reflector<MuzzleFlash>&) {}
  static inline int fired = 0;
  bool done = false;
  void Update() override {
    if (done) return;
    done = true;
    ++fired;
    auto* flash = GameObject::Create("flash");
    flash->AddComponent<Ticker>();
    Destroy(flash);
  }
};

// Leaves something behind when it goes, as a wreck or an explosion effect would.
class LeavesWreck : public MonoBehaviour {
  TV_CLASS(LeavesWreck, MonoBehaviour)
 public:
  static void Reflect(Reflector<LeavesWreck>&) {}
  void OnDisable() override { gameObject->AddComponent<Ticker>(); }
  void OnDestroy() override { GameObject::Create("wreck")->AddComponent<Ticker>(); }
};

// Spawns a blueprint in Awake, as a manager that builds its own helper would.
class Spawner : public MonoBehaviour {
  TV_CLASS(Spawner, MonoBehaviour)
 public:
  static void Reflect(Reflector<Spawner>&) {}
  std::string label = "s";
  void Awake() override {
    Trace(label + ".Awake.begin");
    Instantiate("Helper");
    Trace(label + ".Awake.end");
  }
  void OnEnable() override { Trace(label + ".OnEnable"); }
};

class Helper : public MonoBehaviour {
  TV_CLASS(Helper, MonoBehaviour)
 public:
  static void Reflect(Reflector<Helper>&) {}
  void Awake() override { Trace("helper.Awake"); }
  void OnEnable() override { Trace("helper.OnEnable"); }
};

class Plain : public MonoBehaviour {
  TV_CLASS(Plain, MonoBehaviour)
 public:
  static void Reflect(Reflector<Plain>&) {}
  std::string label = "p";
  void Awake() override { Trace(label + ".Awake"); }
  void OnEnable() override { Trace(label + ".OnEnable"); }
};

class Looper : public MonoBehaviour {
  TV_CLASS(Looper, MonoBehaviour)
 public:
  static void Reflect(Reflector<Looper>&) {}
  static inline int resumes = 0;
  Routine Loop() {
    for (;;) {
      co_await NextFrame{};
      ++resumes;
    }
  }
  void OnDestroy() override { StartCoroutine(Loop()); }
};

// Asks for a scene and flushes it at once, from inside its own Update.
class HastyLoader : public MonoBehaviour {
  TV_CLASS(HastyLoader, MonoBehaviour)
 public:
  static void Reflect(Reflector<HastyLoader>&) {}
  void Update() override {
    SceneManager::LoadScene("B");
    World::Current().FlushSceneLoads();
  }
};

// On being switched off, moves a sibling to safety under another root.
class Rescuer : public MonoBehaviour {
  TV_CLASS(Rescuer, MonoBehaviour)
 public:
  static void Reflect(Reflector<Rescuer>&) {}
  Ref<GameObject> sibling, shelter;
  void OnDisable() override {
    if (sibling && shelter) sibling->transform()->SetParent(shelter->transform());
  }
};

// A routine holding a helper that reports back to its owner when the routine's frame goes.
class Worker : public MonoBehaviour {
  TV_CLASS(Worker, MonoBehaviour)
 public:
  static void Reflect(Reflector<Worker>&) {}
  static inline std::string lastWords;
  std::string name = "worker";
  struct Farewell {
    Worker* w;
    ~Farewell() { lastWords = w->name + " done"; }
  };
  Routine Work() {
    Farewell f{this};
    co_await WaitForSeconds{10.0f};
  }
};

struct CallbackTest : ::testing::Test {
  test::TestWorld tw;
  std::vector<std::string> trace;
  CallbackTest() {
    g_trace = &trace;
    Ticker::updates = 0;
    Looper::resumes = 0;
    MuzzleFlash::fired = 0;
    Worker::lastWords.clear();
  }
  ~CallbackTest() override {
    g_trace = nullptr;
    Prefabs::Clear();
  }
};

TEST_F(CallbackTest, object_made_and_destroyed_in_one_frame_never_updates) {
  GameObject::Create("gun")->AddComponent<MuzzleFlash>();
  tw.StepFrames(3);
  EXPECT_EQ(MuzzleFlash::fired, 1);
  EXPECT_EQ(Ticker::updates, 0);
  // A survivor made the same way still runs.
  GameObject::Create("stays")->AddComponent<Ticker>();
  tw.StepFrames(2);
  EXPECT_EQ(Ticker::updates, 2);
}

TEST_F(CallbackTest, scene_replaced_in_the_frame_it_was_built_leaves_nothing_running) {
  SceneManager::SetBuildList({
      {"A", [](Scene&) { GameObject::Create("inA")->AddComponent<Ticker>(); }},
      {"B", [](Scene&) { GameObject::Create("inB"); }},
  });
  SceneManager::LoadScene("A");
  SceneManager::LoadScene("B");
  tw.StepFrames(3);
  EXPECT_EQ(GameObject::Find("inA"), nullptr);
  EXPECT_NE(GameObject::Find("inB"), nullptr);
  EXPECT_EQ(Ticker::updates, 0);
}

TEST_F(CallbackTest, what_a_dying_object_leaves_in_an_unloaded_scene_goes_with_that_scene) {
  SceneManager::SetBuildList({
      {"A", [](Scene&) { GameObject::Create("car")->AddComponent<LeavesWreck>(); }},
      {"B", [](Scene&) { GameObject::Create("inB"); }},
  });
  tw.LoadScene("A");
  tw.LoadScene("B");
  EXPECT_EQ(GameObject::Find("wreck"), nullptr);
  for (Scene* s : tw.world().LoadedScenes())
    for (GameObject* g : s->GetRootGameObjects()) EXPECT_NE(g->name(), "wreck") << s->name();
  tw.StepFrames(2);
  EXPECT_EQ(Ticker::updates, 0);
}

TEST_F(CallbackTest, what_a_destroyed_object_leaves_in_a_live_scene_stays_and_runs) {
  auto* car = GameObject::Create("car");
  car->AddComponent<LeavesWreck>();
  tw.StepFrames(1);
  Destroy(car);
  tw.StepFrames(1);
  ASSERT_NE(GameObject::Find("wreck"), nullptr);
  tw.StepFrames(2);
  // The wreck's ticker runs; the one added to the dying car in its OnDisable went with the car.
  EXPECT_EQ(Ticker::updates, 2);
}

TEST_F(CallbackTest, blueprint_made_in_awake_wakes_at_once_and_the_rest_of_the_scene_after) {
  Prefabs::Register("Helper", [](Transform* parent) {
    auto* go = GameObject::Create("Helper", parent);
    go->AddComponent<Helper>();
    return go;
  });
  SceneManager::SetBuildList({{"A", [](Scene&) {
                                 GameObject::Create("mgr")->AddComponent<Spawner>()->label = "mgr";
                                 GameObject::Create("other")->AddComponent<Plain>()->label =
                                     "other";
                               }}});
  tw.LoadScene("A");
  EXPECT_EQ(trace, (std::vector<std::string>{"mgr.Awake.begin", "helper.Awake", "helper.OnEnable",
                                             "mgr.Awake.end", "mgr.OnEnable", "other.Awake",
                                             "other.OnEnable"}));
}

TEST_F(CallbackTest, scene_flush_asked_for_inside_a_frame_waits_for_the_end_of_that_frame) {
  SceneManager::SetBuildList({
      {"A",
       [](Scene&) {
         GameObject::Create("loader")->AddComponent<HastyLoader>();
         for (int i = 0; i < 3; ++i) GameObject::Create("t")->AddComponent<Ticker>();
       }},
      {"B", [](Scene&) { GameObject::Create("inB"); }},
  });
  tw.LoadScene("A");
  tw.StepFrames(1);
  // The load still happened, at the end of the frame, after every Update of that frame.
  EXPECT_NE(GameObject::Find("inB"), nullptr);
  EXPECT_EQ(GameObject::Find("loader"), nullptr);
  EXPECT_EQ(Ticker::updates, 3);
}

TEST_F(CallbackTest, child_moved_out_while_its_parent_switches_off_keeps_its_new_parents_state) {
  auto* shelter = GameObject::Create("shelter");
  auto* parent = GameObject::Create("parent");
  auto* first = GameObject::Create("first", parent->transform());
  auto* second = GameObject::Create("second", parent->transform());
  auto* ticker = second->AddComponent<Ticker>();
  auto* rescuer = first->AddComponent<Rescuer>();
  rescuer->sibling = second;
  rescuer->shelter = shelter;
  parent->SetActive(false);
  EXPECT_EQ(second->parentObject(), shelter);
  EXPECT_TRUE(second->activeInHierarchy());
  EXPECT_TRUE(ticker->isActiveAndEnabled());
}

TEST_F(CallbackTest, destroying_a_component_ends_its_routines_while_it_is_still_whole) {
  auto* go = GameObject::Create("site");
  auto* w = go->AddComponent<Worker>();
  w->StartCoroutine(w->Work());
  Destroy(w);
  tw.StepFrames(1);
  EXPECT_EQ(Worker::lastWords, "worker done");
}

TEST_F(CallbackTest, routine_started_while_the_world_is_torn_down_is_released) {
  // LeakSanitizer in the sanitizer build reports the routine's frame if it is not.
  GameObject::Create("looper")->AddComponent<Looper>();
  tw.StepFrames(1);
  tw.Restart();
  tw.StepFrames(2);
  EXPECT_EQ(Looper::resumes, 0);
}

}  // namespace
}  // namespace tv
