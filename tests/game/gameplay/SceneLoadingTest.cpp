/*
 * Checks the way from start-up to the garage with tiny scenes built in code instead of the full
 * game. A test registers a build list whose lambdas create the objects and hand pointers back
 * through captured variables, then loads the first scene and steps frames while watching the
 * active scene, the bars and the logs. The build list must be in place before the load, and the
 * captured variables must outlive it. Pointers into a scene are good only until that scene
 * unloads, unless the object is explicitly kept.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Image.h"
#include "game/gameplay/GoToMainMenu.h"
#include "game/gameplay/LoadScene.h"
#include "game/gameplay/MyLoading.h"
#include "game/gameplay/SceneLoader.h"
#include "game/monetisation/AdManager.h"
#include "platform/ads/AdSimulator.h"
#include "tests/testkit/TestWorld.h"

namespace tv {
namespace {

struct SceneLoadingTest : ::testing::Test {
  test::TestWorld tw;

  // Also true for a scene loaded beside the active one, which the preload test needs to tell apart
  // from Active().
  static bool Loaded(const std::string& name) { return SceneManager::GetSceneByName(name); }
  static std::string Active() {
    // With no active scene the name is empty, so comparisons simply fail.
    Scene* s = SceneManager::GetActiveScene();
    return s ? s->name() : "";
  }
  // An inactive object is switched off before the caller adds components, so a loading screen
  // built this way waits for SetActive(true) before it starts its load.
  static GameObject* Make(const std::string& name, bool active = true) {
    GameObject* go = GameObject::Create(name);
    go->SetActive(active);
    return go;
  }
};

// A menu scene whose loading canvas carries the loading screen; shown on request.
struct LoadingScreenScene {
  GameObject* canvas = nullptr;
  LoadScene* loader = nullptr;
  // Stays null in the test that builds its menu without a bar, so the loader must cope with having
  // none.
  Image* bar = nullptr;
};

// The bar shows progress / 0.9, because an async load waits at 0.9 until activation is allowed. A
// progress of 0.45 would fill half the bar, and 0.9 fills it.
TEST_F(SceneLoadingTest, loading_bar_reads_full_at_0_9_and_activation_is_allowed_that_frame) {
  LoadingScreenScene menu;
  SceneManager::SetBuildList({{"Menu",
                               [&menu](Scene&) {
                                 World::ConstructionScope scope;
                                 menu.canvas = Make("LoadingCanvas", false);
                                 menu.loader = menu.canvas->AddComponent<LoadScene>();
                                 menu.bar = Make("Bar")->AddComponent<Image>();
                                 menu.bar->SetFillAmount(0);
                                 menu.loader->loadingslider = menu.bar;
                               }},
                              {"Garage", [](Scene&) {}}});
  // Spreads the load over several frames, so that the bar can be seen at more than one partial
  // value.
  SceneManager::SetAsyncLoadFrames(6);
  tw.LoadScene("Menu");
  DontDestroyOnLoad(menu.bar->gameObject);  // the bar is read after its scene has gone
  LoadScene::SetSceneName("Garage");
  menu.canvas->SetActive(true);
  tw.StepFrames(1);  // the screen starts its load
  // A shared pointer, because the loader goes away with the menu scene while the operation is
  // still checked afterwards.
  std::shared_ptr<AsyncOperation> op = menu.loader->asyncLoad;
  ASSERT_TRUE(op);
  int heldFrames = 0;
  // The limit of 20 frames makes a load that never finishes end in a failed check instead of a
  // hang.
  for (int frame = 0; frame < 20 && Active() == "Menu"; ++frame) {
    const float seen = op->progress;  // what the screen reads next frame
    tw.StepFrames(1);
    if (seen < 0.9f) {
      ++heldFrames;
      EXPECT_NEAR(menu.bar->fillAmount(), seen / 0.9f, 1e-5f);
      EXPECT_FALSE(op->allowSceneActivation);
      EXPECT_EQ(Active(), "Menu");
    } else {
      // Full bar at 0.9, activation allowed and taken in that same frame.
      EXPECT_FLOAT_EQ(menu.bar->fillAmount(), 1.0f);
      EXPECT_TRUE(op->allowSceneActivation);
      EXPECT_EQ(Active(), "Garage");
    }
  }
  // Proves that the partial branch really ran; a load finishing at once would otherwise skip those
  // checks unnoticed.
  EXPECT_GE(heldFrames, 4);
  EXPECT_EQ(Active(), "Garage");
  EXPECT_FALSE(Loaded("Menu"));
}

// The same loader is used three times. A failed load must close the canvas, because activating it
// again is what starts the next attempt.
TEST_F(SceneLoadingTest, unknown_scene_name_logs_once_closes_the_bar_and_a_retry_loads) {
  LoadingScreenScene menu;
  SceneManager::SetBuildList({{"Menu",
                               [&menu](Scene&) {
                                 World::ConstructionScope scope;
                                 menu.canvas = Make("LoadingCanvas", false);
                                 menu.loader = menu.canvas->AddComponent<LoadScene>();
                               }},
                              {"Garage", [](Scene&) {}}});
  tw.LoadScene("Menu");
  // An unregistered name and an empty one have to end the same way.
  for (const char* bad : {"Nowhere", ""}) {
    SCOPED_TRACE(bad);
    // Cleared for each name, so that the count of one error belongs to this attempt alone.
    tw.logs().Clear();
    LoadScene::SetSceneName(bad);
    menu.canvas->SetActive(true);
    // Far more frames than the failure needs, so an error repeated on each frame would push the
    // count above one.
    tw.StepFrames(30);
    EXPECT_EQ(tw.logs().ErrorCount(), 1);
    EXPECT_FALSE(menu.canvas->activeSelf());
    EXPECT_EQ(Active(), "Menu");
  }
  LoadScene::SetSceneName("Garage");
  menu.canvas->SetActive(true);
  tw.StepFrames(30);
  EXPECT_EQ(Active(), "Garage");
}

// In the first case the loader adds the menu itself after a second. In the second the test adds
// the older menu at once, and the loader has to notice it and leave just the same.
TEST_F(SceneLoadingTest, preload_adds_main_menu_after_a_second_and_leaves_two_seconds_later) {
  struct Case {
    const char* menuScene;  // what gets added beside the start-up scene
    bool byLoader;
  };
  for (Case c : {Case{"MainMenu", true}, Case{"OldMainMenu2", false}}) {
    SCOPED_TRACE(c.menuScene);
    SceneManager::SetBuildList({{"Preload",
                                 [](Scene&) {
                                   World::ConstructionScope scope;
                                   Make("SceneLoader")->AddComponent<SceneLoader>();
                                 }},
                                {"MainMenu", [](Scene&) {}},
                                {"OldMainMenu2", [](Scene&) {}}});
    tw.LoadScene("Preload");
    if (c.byLoader) {
      // Still inside the first second, so nothing may have been added yet.
      tw.StepSeconds(0.9f);
      EXPECT_FALSE(Loaded("MainMenu"));
      tw.StepSeconds(0.3f);  // the additive load takes a few frames
    } else {
      SceneManager::LoadScene(c.menuScene, LoadSceneMode::Additive);
      tw.StepFrames(1);
    }
    ASSERT_TRUE(Loaded(c.menuScene));
    EXPECT_EQ(Active(), c.menuScene);
    EXPECT_TRUE(Loaded("Preload"));
    // The two seconds run from the menu's arrival, not from the start of the scene. In the
    // loader's own case 0.9 + 0.3 + 1.9 = 3.1 s have passed here and the start-up scene must still
    // be loaded.
    tw.StepSeconds(1.9f);
    EXPECT_TRUE(Loaded("Preload"));
    tw.StepSeconds(0.2f);
    EXPECT_FALSE(Loaded("Preload"));
    EXPECT_TRUE(Loaded(c.menuScene));
    EXPECT_EQ(tw.logs().ErrorCount(), 0);
  }
}

// The intro scene: its loading screen and bar are plain objects here, so only its own load can
// move on.
struct IntroScene {
  GameObject* loading = nullptr;
  GoToMainMenu* intro = nullptr;
  Image* bar = nullptr;
};
// Registers the intro scene and fills the caller's struct when that scene is built, so the struct
// must live at least until the load. The flag decides who can reach the garage: with a LoadScene
// on the panel, showing the panel starts a load; without one, only the intro's own timer does.
void InstallIntro(IntroScene* out, bool withLoadingScreen) {
  SceneManager::SetBuildList({{"MainMenu",
                               [out, withLoadingScreen](Scene&) {
                                 World::ConstructionScope scope;
                                 out->loading = GameObject::Create("LoadingScreen");
                                 out->loading->SetActive(false);
                                 if (withLoadingScreen) out->loading->AddComponent<LoadScene>();
                                 out->bar = GameObject::Create("Bar")->AddComponent<Image>();
                                 out->bar->SetFillAmount(0);
                                 out->intro =
                                     GameObject::Create("Intro")->AddComponent<GoToMainMenu>();
                                 out->intro->LoadingScreen = out->loading;
                                 out->intro->FillImage = out->bar;
                               }},
                              {"Garage", [](Scene&) {}}});
}

// The first run writes the defaults 1 and 2 and marks them with OnceOne. The second run starts
// with 0 and 7 instead, so writing the defaults again would show.
TEST_F(SceneLoadingTest, first_launch_keys_are_written_once) {
  IntroScene scene;
  InstallIntro(&scene, true);
  tw.LoadScene("MainMenu");
  tw.StepFrames(1);
  EXPECT_EQ(PlayerPrefs::GetInt("OnceOne"), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("SpinAvail"), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("RadomValue"), 2);
  // On its first frame the intro names the garage and opens the panel, whose LoadScene then does
  // the loading.
  EXPECT_TRUE(scene.loading->activeSelf());
  EXPECT_EQ(LoadScene::SceneName, "Garage");
  tw.StepFrames(30);
  EXPECT_EQ(Active(), "Garage");

  // A later launch: the spin was used and the value changed; both stay.
  PlayerPrefs::SetInt("SpinAvail", 0);
  PlayerPrefs::SetInt("RadomValue", 7);
  // Stands for closing and reopening the game: the saved keys survive it, and the scenes are
  // registered again.
  tw.Restart();
  InstallIntro(&scene, true);
  tw.LoadScene("MainMenu");
  tw.StepFrames(30);
  EXPECT_EQ(PlayerPrefs::GetInt("SpinAvail"), 0);
  EXPECT_EQ(PlayerPrefs::GetInt("RadomValue"), 7);
  EXPECT_EQ(Active(), "Garage");
}

// Covers the fallback in which the panel cannot load anything by itself.
TEST_F(SceneLoadingTest, intro_starts_its_own_garage_load_the_frame_after_wait_time) {
  IntroScene scene;
  InstallIntro(&scene, false);
  // The shortest load, so that the frame count below measures the intro's timing and not the load.
  SceneManager::SetAsyncLoadFrames(1);
  tw.LoadScene("MainMenu");
  tw.StepSeconds(4.9f);
  EXPECT_EQ(Active(), "MainMenu");
  // The bar is elapsed time over five seconds, about 0.98 at this point.
  EXPECT_NEAR(scene.bar->fillAmount(), scene.intro->elapsedTime / 5.0f, 1e-5f);
  int frames = 0;
  while (Active() == "MainMenu" && frames < 60) {
    tw.StepFrames(1);
    ++frames;
  }
  EXPECT_EQ(Active(), "Garage");
  // 4.9 s plus six frames reach 5 s; the load is asked for the frame after and built at its end.
  EXPECT_GE(frames, 7);
  EXPECT_LE(frames, 9);
}

// The button appears between 1.9 s and 2.05 s, and oneTime records that it has been shown.
TEST_F(SceneLoadingTest, timed_bar_shows_its_continue_button_once_after_two_seconds) {
  MyLoading* bar = nullptr;
  GameObject* button = nullptr;
  SceneManager::SetBuildList({{"Splash", [&](Scene&) {
                                 World::ConstructionScope scope;
                                 Make("AdManager")->AddComponent<AdManager>();
                                 button = Make("Continue", false);
                                 bar = Make("Bar")->AddComponent<MyLoading>();
                                 bar->loadingslider = Make("Fill")->AddComponent<Image>();
                                 bar->loadingslider->SetFillAmount(0);
                                 bar->ContinueButton = button;
                               }}});
  tw.LoadScene("Splash");
  tw.StepSeconds(1.9f);
  EXPECT_FALSE(button->activeSelf());
  tw.StepSeconds(0.15f);
  EXPECT_TRUE(button->activeSelf());
  EXPECT_EQ(bar->oneTime, 1);
  // Hidden by hand, so that a bar that kept showing its button after the two seconds would bring
  // it back.
  button->SetActive(false);
  tw.StepSeconds(1.0f);
  EXPECT_FALSE(button->activeSelf());

  tw.StepSeconds(3.0f);  // any interstitial of the start has closed
  // Counted after the wait, so that requests made at the start are left out.
  const int before = tw.ads().interstitialRequests;
  bar->OnClilckCOntinue();
  EXPECT_EQ(tw.ads().interstitialRequests - before, 1);
  EXPECT_EQ(Active(), "Splash");  // the button itself loads nothing
}

}  // namespace
}  // namespace tv
