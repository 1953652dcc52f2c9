/*
 * Exercises scene loading, unloading and object ownership through SceneManager against a small
 * build list of three scenes. Requests are queued by a call and take effect as the test world
 * steps frames, so the tests look at the state before and after stepping. GameObject::Find and the
 * active scene's name show which scene's objects exist. Marker counts its destructions and checks
 * on waking that no earlier instance is alive.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "tests/testkit/TestWorld.h"

namespace tv {
namespace {

class Marker : public MonoBehaviour {
  TV_CLASS(Marker, MonoBehaviour)
 public:
  static void Reflect(Reflector<Marker>&) {}
  // Static, so the count outlives the Marker objects and the scenes that held them. The fixture
  // sets it back to zero for each test.
  static inline int destroyed = 0;
  static inline Ref<Marker> Instance;
  void Awake() override {
    // A reloaded scene's single instance never meets the old one.
    EXPECT_FALSE(Instance);
    Instance = this;
  }
  void OnDestroy() override { ++destroyed; }
};

struct SceneTest : ::testing::Test {
  test::TestWorld tw;
  // Both Marker statics carry over between tests in one process, so they are cleared before a
  // scene can wake a new Marker.
  SceneTest() {
    Marker::destroyed = 0;
    Marker::Instance = nullptr;
    // A scene's place in this list is its build index: LoadScene(0) means "A", and 42 lies past
    // the end.
    SceneManager::SetBuildList({
        {"A", [](Scene&) { GameObject::Create("inA")->AddComponent<Marker>(); }},
        {"B", [](Scene&) { GameObject::Create("inB"); }},
        {"Extra", [](Scene&) { GameObject::Create("inExtra"); }},
    });
    // Spreads an async load over several frames, so that progress can be watched while it rises.
    SceneManager::SetAsyncLoadFrames(5);
  }
};

TEST_F(SceneTest, single_load_takes_effect_at_end_of_frame_and_tears_down_old_scenes_first) {
  SceneManager::LoadScene("A");
  // The request alone builds nothing; the object appears once the frame has been stepped.
  EXPECT_EQ(GameObject::Find("inA"), nullptr);
  tw.StepFrames(1);
  ASSERT_NE(GameObject::Find("inA"), nullptr);
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "A");
  SceneManager::LoadScene(0);  // reload: the old Marker is gone before the new one wakes
  tw.StepFrames(1);
  // One reload destroys exactly one Marker. The order is checked in Marker::Awake, which would
  // fail if the old instance were still alive.
  EXPECT_EQ(Marker::destroyed, 1);
  ASSERT_TRUE(Marker::Instance);
  SceneManager::LoadScene("B");
  tw.StepFrames(1);
  EXPECT_EQ(GameObject::Find("inA"), nullptr);
  EXPECT_NE(GameObject::Find("inB"), nullptr);
}

TEST_F(SceneTest, unknown_scene_name_or_index_is_one_error_and_scenes_stay) {
  tw.LoadScene("A");
  SceneManager::LoadScene("Nowhere");
  SceneManager::LoadScene(42);
  auto op = SceneManager::LoadSceneAsync("Nowhere");
  tw.StepFrames(2);
  // Two entries, one from LoadScene and one from LoadSceneAsync. Stepping two frames must not
  // repeat them.
  EXPECT_EQ(tw.logs().Count("Nowhere"), 2);
  EXPECT_EQ(tw.logs().Count("#42"), 1);
  // A refused async load still hands back an operation, already finished, so code waiting on
  // isDone does not hang.
  EXPECT_TRUE(op->isDone);
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "A");
}

TEST_F(SceneTest, async_progress_rises_over_frames_and_holds_at_0_9_until_activation_allowed) {
  tw.LoadScene("A");
  auto op = SceneManager::LoadSceneAsync("B");
  op->allowSceneActivation = false;
  std::vector<float> seen;
  // Eight frames outlast the five load frames, so the later samples show progress being held
  // rather than still climbing.
  for (int i = 0; i < 8; ++i) {
    tw.StepFrames(1);
    seen.push_back(op->progress);
  }
  for (size_t i = 1; i < seen.size(); ++i) EXPECT_GE(seen[i], seen[i - 1]);
  EXPECT_LT(seen[0], 0.9f);
  EXPECT_FLOAT_EQ(seen.back(), 0.9f);
  EXPECT_FALSE(op->isDone);
  // While activation is held back the old scene stays in place; it goes in the same frame that
  // brings in the new one.
  EXPECT_NE(GameObject::Find("inA"), nullptr);
  op->allowSceneActivation = true;
  tw.StepFrames(1);
  EXPECT_TRUE(op->isDone);
  EXPECT_FLOAT_EQ(op->progress, 1.0f);
  EXPECT_NE(GameObject::Find("inB"), nullptr);
  EXPECT_EQ(GameObject::Find("inA"), nullptr);
}

TEST_F(SceneTest, additive_load_raises_scene_loaded_then_unload_removes_only_that_scene) {
  tw.LoadScene("A");
  std::vector<std::string> loaded;
  int id = SceneManager::AddSceneLoaded([&](Scene& s, LoadSceneMode m) {
    // The plus sign records the mode, so one string comparison checks both the scene's name and
    // that the load was additive.
    loaded.push_back(s.name() + (m == LoadSceneMode::Additive ? "+" : ""));
    EXPECT_NE(GameObject::Find("inExtra"), nullptr);  // objects exist and woke before the event
  });
  SceneManager::LoadScene("Extra", LoadSceneMode::Additive);
  tw.StepFrames(1);
  EXPECT_EQ(loaded, (std::vector<std::string>{"Extra+"}));
  // An additive load adds a scene without changing which one is active.
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "A");
  EXPECT_EQ(SceneManager::sceneCount(), 2);
  auto op = SceneManager::UnloadSceneAsync("Extra");
  tw.StepFrames(1);
  EXPECT_TRUE(op->isDone);
  EXPECT_EQ(GameObject::Find("inExtra"), nullptr);
  EXPECT_NE(GameObject::Find("inA"), nullptr);
  // The handler captures a local vector by reference, so it has to be removed before the test
  // returns.
  SceneManager::RemoveSceneLoaded(id);
}

TEST_F(SceneTest, persistent_objects_survive_a_single_load) {
  tw.LoadScene("A");
  auto* keeper = GameObject::Create("keeper");
  DontDestroyOnLoad(keeper);
  Ref<GameObject> r = keeper;
  tw.LoadScene("B");
  EXPECT_TRUE(r);
  EXPECT_EQ(GameObject::Find("keeper"), keeper);
}

TEST_F(SceneTest, a_root_object_moves_to_another_loaded_scene_and_goes_with_it) {
  tw.LoadScene("A");
  SceneManager::LoadSceneAsync("B", LoadSceneMode::Additive);
  // One frame more than the five set for async loads, so B is loaded when it is looked up.
  tw.StepFrames(6);
  Scene* b = SceneManager::GetSceneByName("B");
  ASSERT_TRUE(b);
  GameObject* go = GameObject::Create("mover");
  GameObject* child = GameObject::Create("child", go->transform());
  // New objects land in the active scene, which is still A after the additive load.
  ASSERT_EQ(go->scene(), SceneManager::GetSceneByName("A"));
  EXPECT_TRUE(SceneManager::MoveGameObjectToScene(go, b));
  EXPECT_EQ(go->scene(), b);
  EXPECT_EQ(child->scene(), b);

  // A child, or a scene that is not loaded: one error each, nothing moves.
  const int errors = tw.logs().ErrorCount();
  EXPECT_FALSE(SceneManager::MoveGameObjectToScene(child, SceneManager::GetSceneByName("A")));
  // A Scene object made here and never loaded through SceneManager, so it is not a valid
  // destination.
  Scene unloaded("Nowhere", -1, 999);
  EXPECT_FALSE(SceneManager::MoveGameObjectToScene(go, &unloaded));
  EXPECT_EQ(tw.logs().ErrorCount(), errors + 2);
  EXPECT_EQ(go->scene(), b);

  SceneManager::UnloadSceneAsync("B");
  tw.StepFrames(1);
  // The object was created in A, yet unloading B removes it, so ownership really moved.
  EXPECT_EQ(GameObject::Find("mover"), nullptr);
}

}  // namespace
}  // namespace tv
