/*
 * Runs the gameplay scene in a simulated world and checks what happens when a run ends, pauses,
 * gets a second chance or leaves for another scene. A test loads the scene through the fixture,
 * forces the state it needs onto the rig's objects, calls an operation directly or by name, then
 * steps time so that videos, delays and loads can finish. Ad outcomes have to be chosen before the
 * operation that asks for a video. Expected values are mostly compared with a baseline taken just
 * before, because set-up may already have paid cash or requested ads.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioListener.h"
#include "engine/core/World.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/physics/Rigidbody.h"
#include "engine/time/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/driving/HealthManager.h"
#include "game/gameplay/AutoAdWithSpin.h"
#include "game/gameplay/LoadScene.h"
#include "game/gameplay/MiniGameController.h"
#include "game/gameplay/ScenesController.h"
#include "game/gameplay/ScoreManager.h"
#include "game/gameplay/SharedObject.h"
#include "game/gameplay/pausemenu.h"
#include "game/garage/CarBodiesHolder.h"
#include "game/monetisation/AdManager.h"
#include "game/profile/PlayerInventory.h"
#include "platform/ads/AdSimulator.h"
#include "platform/vehicle/CarController.h"
#include "tests/game/gameplay/GameplayRig.h"
#include "tests/testkit/TestWorld.h"

namespace tv {
namespace {

// GoogleTest builds a new fixture for each TEST_F, so scene state carries over only inside tests
// that loop and call Start() again.
struct MiniGameControllerTest : ::testing::Test {
  test::TestWorld tw{test::TestWorldOptions{.installGame = true}};
  test::GameplayRig rig;
  // Balance right after Start(). Payments are checked as a rise above it, so neither the profile's
  // opening cash nor an earlier loop case affects the result.
  int cash0 = 0;

  // The order matters: the mode is saved and the scenes are registered before the load, because
  // the scene's set-up depends on both. The balance is read last, from the inventory of the scene
  // just loaded.
  void Start(test::RigOptions options = {}) {
    PlayerPrefs::SetInt("Mode", 1);
    test::InstallRigScenes(&rig, options);
    tw.LoadScene("MainGameScene");
    tw.StepFrames(2);
    cash0 = rig.inventory->GetCash();
  }
  // A run that ends with this total and nothing in progress.
  void Settle(int total) {
    // Overwrites the total but leaves ScoreCounter alone, so EndingScore equals the given total
    // only while no drift is in progress, as right after Start().
    rig.score->TotalScoreCounter = total;
    rig.game->FinalGameOver();
  }
  bool SceneIs(const std::string& name) {
    // The null check comes first, so having no active scene gives false instead of a crash.
    return SceneManager::GetActiveScene() && SceneManager::GetActiveScene()->name() == name;
  }
  // Looks the component up on each call, so it follows whichever car the rig holds now. It needs a
  // spawned car, since rig.car() is not checked for null.
  CarController* Car() { return rig.car()->GetComponent<CarController>(); }
};

// The payout is 5 % of the score, cut to whole cash: 12345 gives 617.25, so 617, and 19 gives
// 0.95, so 0. DoubleCoins pays the base once more (617 + 617 = 1234). The multipliers pay the
// multiplied sum on top of the base already banked: 2000 gives 100, x2 then shows 200 and pays 200
// more, 300 in all.
TEST_F(MiniGameControllerTest, settlement_pays_five_percent_and_the_multipliers_pay_on_top) {
  struct Case {
    const char* name;
    int total;
    const char* then;  // an operation on the result screen, or null
    int shown;         // EndingCash afterwards
    int paid;          // cash risen in all
  };
  for (Case c :
       {Case{"12,345", 12345, nullptr, 617, 617},
        Case{"12,345 doubled", 12345, "DoubleCoins", 1234, 1234},
        Case{"19 pays nothing", 19, nullptr, 0, 0}, Case{"100 then x2", 2000, "_two_x", 200, 300},
        Case{"100 then x3", 2000, "_three_x", 300, 400},
        Case{"100 then x4", 2000, "_Four_x", 400, 500}}) {
    SCOPED_TRACE(c.name);
    Start();
    // Set before the operation further down requests its video, so that the video counts as
    // watched to the end.
    tw.ads().settings.rewarded = RewardedOutcome::Complete;
    Settle(c.total);
    EXPECT_EQ(rig.game->EndingScore, c.total);
    EXPECT_EQ(rig.hscore->text, std::to_string(c.total));
    if (c.then) {
      tw.StepSeconds(1.0f);  // the settlement's interstitial closes first
      CallOperation(rig.game, c.then);
      tw.StepSeconds(1.5f);  // the video plays out
    }
    EXPECT_EQ(rig.game->EndingCash, c.shown);
    EXPECT_EQ(rig.endingCash->text, std::to_string(c.shown));
    EXPECT_EQ(rig.inventory->GetCash() - cash0, c.paid);
    // Doubling is offered once: its button goes away after the payout, while a request that could
    // not show a video leaves it in place.
    if (c.then && std::string(c.then) == "DoubleCoins") {
      EXPECT_FALSE(rig.doubleButton->activeSelf());
    }
  }
}

// The open drift counts with its multiplier: 1000 + 150 * 2 = 1300, and 5 % of that is 65. The
// fields touched before the call are given values that differ from the expected ones, so a reset
// that did not happen would show.
TEST_F(MiniGameControllerTest,
       settlement_banks_the_drift_in_progress_then_resets_and_shows_the_result_a_second_later) {
  Start();
  rig.score->TotalScoreCounter = 1000;
  rig.score->ScoreCounter = 150;
  rig.score->ScoreMultiplier = 2;
  rig.saveMe->SetActive(true);
  rig.healthBar->SetFillAmount(0.2f);
  rig.gameOverFlash->SetActive(true);
  PlayerPrefs::SetInt("TopSpeed", 187);
  // Hidden on purpose, so that finding the banner shown later proves the settlement brought it up.
  rig.ads->hidingMRECBanner();
  const int interstitials = tw.ads().interstitialRequests;
  Car()->engineRunning = true;

  rig.game->FinalGameOver();
  EXPECT_EQ(rig.game->EndingScore, 1300);
  EXPECT_EQ(rig.game->EndingCash, 65);
  EXPECT_EQ(rig.inventory->GetCash() - cash0, 65);  // paid at once
  EXPECT_EQ(rig.inventory->GetHeighestScore(), 1300);
  EXPECT_EQ(rig.topSpeed->text, "187");
  EXPECT_FALSE(rig.saveMe->activeSelf());
  EXPECT_FALSE(Car()->engineRunning);
  EXPECT_EQ(rig.game->player.get(), rig.car());
  // Counters back to a fresh run.
  EXPECT_EQ(rig.score->TotalScoreCounter, 0);
  EXPECT_EQ(rig.score->ScoreCounter, 0);
  EXPECT_EQ(rig.score->ScoreMultiplier, 1);
  EXPECT_EQ(rig.totalText->text, "000");
  EXPECT_EQ(rig.scoreText->text, "");
  EXPECT_FLOAT_EQ(rig.healthBar->fillAmount(), 1.0f);
  EXPECT_FALSE(rig.game->isSecondChanceConsumed);
  EXPECT_TRUE(rig.ads->mrecShown());
  EXPECT_EQ(tw.ads().interstitialRequests - interstitials, 1);

  // 0.9 s and then 1.1 s in total bracket the one-second delay of the result panel. Cash and
  // counters were already checked before any time passed, so they do not depend on this wait.
  tw.StepSeconds(0.9f);
  EXPECT_FALSE(rig.result->activeSelf());
  tw.StepSeconds(0.2f);
  EXPECT_TRUE(rig.result->activeSelf());
  EXPECT_TRUE(rig.effect->activeSelf());
  EXPECT_TRUE(rig.resultCam->activeSelf());
  EXPECT_FALSE(rig.gameOverFlash->activeSelf());

  // The best score only rises.
  Settle(10);
  // A second settlement with 10 points must not overwrite the stored 1300.
  EXPECT_EQ(rig.inventory->GetHeighestScore(), 1300);
}

// GameOver leads into the same settlement as FinalGameOver, here 5 % of 400 = 20, and also takes
// control from the driver.
TEST_F(MiniGameControllerTest, game_over_takes_the_car_away_and_settles) {
  Start();
  rig.score->TotalScoreCounter = 400;
  CallOperation(rig.game, "GameOver");
  EXPECT_FALSE(Car()->canControl);
  EXPECT_EQ(rig.game->EndingCash, 20);
}

// The first end of a run opens the offer instead of settling, so EndingScore stays 0. Asking for
// the video uses up the chance even when it is closed early, which is why the second end settles
// with the untouched 2000 points.
TEST_F(MiniGameControllerTest, a_declined_second_chance_goes_straight_to_the_settlement_next_time) {
  Start();
  rig.score->TotalScoreCounter = 2000;
  rig.game->DelayedSaveMeOrResultPopup();
  EXPECT_TRUE(rig.saveMe->activeSelf());
  EXPECT_EQ(rig.game->EndingScore, 0);

  tw.ads().settings.rewarded = RewardedOutcome::Close;
  rig.gameOverFlash->SetActive(true);
  CallOperation(rig.game, "SecondChance");
  // Set by the request itself, before the video has any outcome.
  EXPECT_TRUE(rig.game->isSecondChanceConsumed);
  EXPECT_FALSE(rig.gameOverFlash->activeSelf());
  tw.StepSeconds(2);
  EXPECT_TRUE(rig.saveMe->activeSelf());  // nothing granted
  EXPECT_FALSE(rig.rewardPanelObject->activeSelf());

  rig.game->DelayedSaveMeOrResultPopup();
  EXPECT_FALSE(rig.saveMe->activeSelf());
  EXPECT_EQ(rig.game->EndingScore, 2000);
  EXPECT_FALSE(rig.game->isSecondChanceConsumed);  // cleared by the settlement
}

// The broken state is made by hand: damaged body, no control, empty health bar and hidden HUD. The
// reward has to undo all four.
TEST_F(MiniGameControllerTest, a_watched_second_chance_mends_the_car_and_plays_on) {
  Start();
  rig.car()->GetComponent<CarBodiesHolder>()->SwitchFromNormalToDamaged();
  Car()->canControl = false;
  rig.healthBar->SetFillAmount(0.0f);
  rig.hud->SetActive(false);
  rig.saveMe->SetActive(true);
  tw.ads().settings.rewarded = RewardedOutcome::Complete;
  rig.game->SecondChance();
  tw.StepSeconds(1.5f);
  EXPECT_FALSE(rig.saveMe->activeSelf());
  EXPECT_TRUE(rig.rewardPanelObject->activeSelf());
  EXPECT_EQ(rig.rewardText->text, "2nd Chance");
  auto* bodies = rig.car()->GetComponent<CarBodiesHolder>();
  EXPECT_TRUE(bodies->NormalBody->activeSelf());
  EXPECT_FALSE(bodies->DamagedBody->activeSelf());
  EXPECT_TRUE(Car()->canControl);
  // The car comes back with one health point, not full health: with 10 points the bar would read
  // 0.1.
  EXPECT_NEAR(rig.healthBar->fillAmount(), 1.0f / rig.health->CurrentCarHealthPoints, 1e-5f);
  EXPECT_TRUE(rig.hud->activeSelf());
  EXPECT_FLOAT_EQ(rig.hud->GetComponent<CanvasGroup>()->alpha(), 1.0f);

  rig.game->DelayedSaveMeOrResultPopup();  // the next end of the run settles at once
  EXPECT_FALSE(rig.saveMe->activeSelf());
  EXPECT_FALSE(rig.game->isSecondChanceConsumed);
}

// Calls the operations that normally involve ads while AdsHandler is null. They must return
// without a crash, a request or a reward.
TEST_F(MiniGameControllerTest, without_an_ad_manager_no_video_is_asked_and_nothing_pays) {
  Start({.withAdManager = false});
  ASSERT_FALSE(rig.game->AdsHandler);
  Settle(2000);
  // Read after the settlement, so that its own payout is not mistaken for a reward from the calls
  // below.
  const int cash = rig.inventory->GetCash();
  rig.saveMe->SetActive(true);
  rig.game->SecondChance();
  rig.game->DoubleCoins();
  rig.game->DisplayPauseMenu();
  rig.game->RemovePauseMenu();
  tw.StepSeconds(2);
  EXPECT_EQ(tw.ads().rewardedRequests, 0);
  EXPECT_EQ(rig.inventory->GetCash(), cash);
  EXPECT_TRUE(rig.saveMe->activeSelf());
  EXPECT_TRUE(rig.doubleButton->activeSelf());
}

// Pausing holds the car and the countdown themselves instead of stopping the clock, so both are
// checked while time keeps running.
TEST_F(MiniGameControllerTest, pause_silences_and_holds_the_run_without_touching_time) {
  Start();
  auto* car = Car();
  car->gasInput = 1;
  tw.StepSeconds(3);
  const float speed = car->speed();
  // Without real speed, the standstill check below would pass for a car that never moved.
  ASSERT_GT(speed, 20);
  // A value other than 0 or 1 shows that pausing leaves the scale as it is, while resuming sets it
  // to 1 rather than back to 0.5.
  Time::timeScale = 0.5f;  // a slow-motion moment is on
  const int interstitials = tw.ads().interstitialRequests;

  CallOperation(rig.game, "DisplayPauseMenu");
  EXPECT_TRUE(rig.pauseMenu->activeSelf());
  EXPECT_FALSE(rig.countdown->SpinTimerIsRuning);
  EXPECT_EQ(AudioListener::volume(), 0.0f);
  EXPECT_EQ(Time::timeScale, 0.5f);
  EXPECT_EQ(tw.ads().interstitialRequests - interstitials, 1);
  EXPECT_TRUE(rig.ads->mrecShown());
  EXPECT_TRUE(rig.game->PausePanelShown());
  const Vector3 at = rig.car()->transform()->position();
  const float left = rig.countdown->SpinTimeRemaining;
  tw.StepSeconds(5);
  EXPECT_LT(Magnitude(rig.car()->transform()->position() - at), 0.01f);  // no run lost behind it
  EXPECT_EQ(rig.countdown->SpinTimeRemaining, left);

  CallOperation(rig.pause, "ResumeButton");
  EXPECT_FALSE(rig.pauseMenu->activeSelf());
  EXPECT_EQ(Time::timeScale, 1.0f);
  EXPECT_EQ(AudioListener::volume(), 1.0f);
  EXPECT_TRUE(rig.countdown->SpinTimerIsRuning);
  EXPECT_FALSE(rig.ads->mrecShown());
  tw.StepFrames(1);
  EXPECT_GT(car->speed(), speed * 0.8f);  // it rolls on at the speed it had
  EXPECT_FALSE(car->rigid()->isKinematic());
}

// The countdown runs out after 0.5 s and leaves the body kinematic. Closing the pause menu may
// release only a car that the pause itself held, otherwise the frozen car would drive off.
TEST_F(MiniGameControllerTest, pausing_over_a_frozen_car_leaves_it_frozen) {
  Start({.spinTime = 0.5f});
  tw.StepSeconds(1);
  ASSERT_TRUE(Car()->rigid()->isKinematic());
  rig.game->DisplayPauseMenu();
  rig.game->RemovePauseMenu();
  EXPECT_TRUE(Car()->rigid()->isKinematic());
}

// Starting from level 3, nextbtn saves level 4 and the other two keep 3. ReturnToGarage alone sets
// goTogarage to 1 and clears the chosen car, and RestartGame alone leaves the time scale at 0.1.
TEST_F(MiniGameControllerTest, exits_go_through_the_loading_screen) {
  struct Case {
    const char* op;
    const char* target;
    int levelNo;
    int goTogarage;
  };
  for (Case c : {Case{"nextbtn", "MainGameScene", 4, 0}, Case{"ReturnToGarage", "Garage", 3, 1},
                 Case{"RestartGame", "MainGameScene", 3, 0}}) {
    SCOPED_TRACE(c.op);
    // Written again for each case, because nextbtn raises the saved number.
    PlayerPrefs::SetInt("levelNo", 3);
    Start();
    rig.shared->CarIndex = 5;
    Time::timeScale = 0.1f;
    CallOperation(rig.game, c.op);
    EXPECT_EQ(LoadScene::SceneName, c.target);
    EXPECT_TRUE(rig.loading->activeSelf());
    EXPECT_EQ(PlayerPrefs::GetInt("levelNo", 0), c.levelNo);
    EXPECT_EQ(PlayerPrefs::GetInt("goTogarage", -1), c.goTogarage);
    EXPECT_EQ(Time::timeScale, std::string(c.op) == "RestartGame" ? 0.1f : 1.0f);
    EXPECT_EQ(rig.shared->CarIndex, std::string(c.op) == "ReturnToGarage" ? 0 : 5);
    // RestartGame left the slow scale on, so it is put back before waiting for the load and before
    // the next case starts.
    Time::timeScale = 1;
    tw.StepSeconds(1);  // the loading screen's own load
    EXPECT_TRUE(SceneIs(c.target));
  }
}

// The delay has to use unscaled time, since a scaled timer would never end at scale 0. The simple
// loading panel covers the wait, and the real loading screen opens between 2.9 s and 3.1 s.
TEST_F(MiniGameControllerTest, home_waits_three_real_seconds_even_with_time_stopped) {
  Start();
  rig.shared->CarIndex = 5;
  // Pausing first mutes the sound and shows the banner, which gives the checks after HomeButton
  // something to undo.
  rig.game->DisplayPauseMenu();
  Time::timeScale = 0;
  CallOperation(rig.pause, "HomeButton");
  EXPECT_EQ(rig.shared->CarIndex, 0);
  EXPECT_TRUE(rig.simpleLoading->activeSelf());
  EXPECT_EQ(AudioListener::volume(), 1.0f);
  EXPECT_FALSE(rig.ads->mrecShown());
  tw.StepSeconds(2.9f);
  EXPECT_FALSE(rig.loading->activeSelf());
  tw.StepSeconds(0.2f);
  EXPECT_TRUE(rig.loading->activeSelf());
  EXPECT_EQ(LoadScene::SceneName, "Garage");
  EXPECT_EQ(Time::timeScale, 1.0f);
  // Unlike ReturnToGarage, which stores 1, this exit stores 0.
  EXPECT_EQ(PlayerPrefs::GetInt("goTogarage", -1), 0);
  tw.StepSeconds(1);
  EXPECT_TRUE(SceneIs("Garage"));
}

TEST_F(MiniGameControllerTest, cash_displays_follow_the_profile) {
  Start();
  rig.inventory->UpdateCash(250);
  // The labels catch up on a frame, not inside UpdateCash.
  tw.StepFrames(1);
  EXPECT_EQ(rig.cashText->text, std::to_string(cash0 + 250));
  EXPECT_EQ(rig.wheelCashText->text, std::to_string(cash0 + 250));
}

// Repeats the steps of Start() by hand, because Start() would overwrite the mode with 1.
TEST_F(MiniGameControllerTest, the_open_world_hands_control_over_after_a_second) {
  PlayerPrefs::SetInt("Mode", 2);
  test::InstallRigScenes(&rig);
  tw.LoadScene("MainGameScene");
  tw.StepFrames(1);
  auto* car = rig.game->player->GetComponent<CarController>();
  car->canControl = false;
  tw.StepSeconds(0.9f);
  EXPECT_FALSE(car->canControl);
  tw.StepSeconds(0.2f);
  EXPECT_TRUE(car->canControl);
}

TEST_F(MiniGameControllerTest, loading_screen_fills_its_bar_and_loads_the_named_scene) {
  Start();
  SceneManager::SetAsyncLoadFrames(4);
  auto* loader = rig.loading->GetComponent<LoadScene>();
  // The name must be set before the screen is activated, since the screen starts its load on its
  // first frame.
  LoadScene::SetSceneName("Garage");
  rig.loading->SetActive(true);
  tw.StepFrames(1);
  // Holding a shared pointer keeps the operation readable after the scene that owns the loader has
  // gone.
  std::shared_ptr<AsyncOperation> op = loader->asyncLoad;
  ASSERT_TRUE(op);
  Image* bar = loader->loadingslider.get();
  float last = bar->fillAmount();
  for (int i = 0; i < 20 && SceneIs("MainGameScene"); ++i) {
    EXPECT_FALSE(op->isDone);
    tw.StepFrames(1);
    // The bar belongs to the old scene, so it must not be read once the scene has changed.
    if (!SceneIs("MainGameScene")) break;
    EXPECT_GE(bar->fillAmount(), last);
    last = bar->fillAmount();
  }
  EXPECT_GT(last, 0.5f);
  EXPECT_TRUE(op->allowSceneActivation);  // let through at the held 90 %
  EXPECT_TRUE(op->isDone);
  EXPECT_TRUE(SceneIs("Garage"));
}

}  // namespace
}  // namespace tv

namespace tv {
namespace {

// SceneName is static and would otherwise leak from one world into the next; restarting the world
// has to empty it.
TEST(LoadSceneTest, the_next_scene_name_does_not_outlive_its_world) {
  test::TestWorld tw;
  LoadScene::SetSceneName("Garage");
  tw.Restart();
  EXPECT_EQ(LoadScene::SceneName, "");
}

}  // namespace
}  // namespace tv
