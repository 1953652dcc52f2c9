/*
 * Checks how the gameplay scene sets itself up from the saved mode and the chosen car, and how
 * control then passes between walking and driving. Mode 1 spawns a car at a level's spawn point
 * and drives at once, while modes 2 to 5 start on foot beside a parked copy. The shared CarIndex
 * ties the steps together: a parked car's trigger writes it, and entering turns it into a model
 * number and spawns that model. A switch begins inside the call and ends on a later frame, so
 * tests step past the end before judging the final state. On-foot tests first wait out the longer
 * start-up switch of about three seconds.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/driving/Coll_Controller.h"
#include "game/driving/DriveButton.h"
#include "game/driving/HealthManager.h"
#include "game/gameplay/AutoAdWithSpin.h"
#include "game/gameplay/CarsHolder.h"
#include "game/gameplay/DummyCar.h"
#include "game/gameplay/MiniGameController.h"
#include "game/gameplay/ScenesController.h"
#include "game/gameplay/ScoreManager.h"
#include "game/gameplay/SharedObject.h"
#include "game/gameplay/levelmanagerb.h"
#include "game/monetisation/AdManager.h"
#include "game/profile/PlayerInventory.h"
#include "platform/ads/AdSimulator.h"
#include "platform/analytics/MemoryAnalyticsSink.h"
#include "platform/character/ThirdPersonCamera.h"
#include "platform/vehicle/CarCamera.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/WheelCollider.h"
#include "tests/game/gameplay/GameplayRig.h"
#include "tests/testkit/TestWorld.h"

namespace tv {
namespace {

float Distance(const Vector3& a, const Vector3& b) { return Magnitude(a - b); }

struct ScenesControllerTest : ::testing::Test {
  test::TestWorld tw{test::TestWorldOptions{.installGame = true}};
  test::GameplayRig rig;

  // Loads the gameplay scene with these prefs and car, and runs its first update.
  void Start(int mode, int carIndex, test::RigOptions options = {}) {
    PlayerPrefs::SetInt("Mode", mode);
    test::InstallRigScenes(&rig, options);
    tw.LoadScene("MainGameScene");
    // Written between the load and the first frame: the shared object exists only once the scene
    // is loaded, and the first update already uses the index to choose the car.
    rig.shared->CarIndex = carIndex;
    tw.StepFrames(1);
  }
  bool SceneIs(const std::string& name) {
    return SceneManager::GetActiveScene() && SceneManager::GetActiveScene()->name() == name;
  }
};

// With level 3 saved and car 2 chosen, Model2 appears at spawn point 3 and the other nine levels
// are destroyed.
TEST_F(ScenesControllerTest,
       career_spawns_the_car_at_the_levels_spawn_point_and_drops_the_other_levels) {
  PlayerPrefs::SetInt("levelNo", 3);
  Start(1, 2);
  GameObject* car = rig.car();
  ASSERT_NE(car, nullptr);
  EXPECT_EQ(car->name(), "Model2(Clone)");
  // The tolerance is loose because the car has already lived through a frame.
  EXPECT_LT(Distance(car->transform()->position(), rig.spawnPoints[3]->transform()->position()),
            0.2f);
  EXPECT_NEAR(car->transform()->eulerAngles().y, 30.0f, 0.5f);
  for (int i = 0; i < 10; ++i) {
    if (i == 3) {
      EXPECT_TRUE(rig.levelRoots[3]->activeSelf());
    } else {
      // Tests the reference itself and not activeSelf: the unused levels must be destroyed, not
      // merely hidden.
      EXPECT_FALSE(rig.levels->levels[static_cast<size_t>(i)]) << "level " << i << " survived";
    }
  }
  EXPECT_EQ(tw.analytics().Count("Gp_CareerMode_Level3Playing"), 1);
  EXPECT_TRUE(rig.ads->mediumBannerShow);  // the medium rectangle was asked for
  EXPECT_TRUE(rig.particle->activeSelf());

  // Driving from the first moment.
  EXPECT_FALSE(rig.scenes->isTPSChar);
  EXPECT_FALSE(rig.tps->activeSelf());
  EXPECT_FALSE(rig.exitButton->activeSelf());
  EXPECT_TRUE(rig.tartGetScore->activeSelf());
  EXPECT_TRUE(rig.hud->activeSelf());
  EXPECT_TRUE(rig.collectables->activeSelf());
  EXPECT_FALSE(rig.dummyParent->activeSelf());
  EXPECT_FLOAT_EQ(rig.healthBar->fillAmount(), 1.0f);
  auto* controller = car->GetComponent<CarController>();
  // Camera, score and gameplay controller must all end up with the same spawned car, or they would
  // follow different ones.
  EXPECT_EQ(rig.gameplayCamera->GetComponent<CarCamera>()->target.get(), controller);
  EXPECT_EQ(rig.score->PlayerCar.get(), car);
  // The gameplay controller's first update came after the set-up and took the new car.
  EXPECT_EQ(rig.game->carController.get(), controller);
  EXPECT_EQ(rig.game->player.get(), car);
  EXPECT_EQ(tw.analytics().Count("GamePlayStarted_CM"), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("goTogarage", -1), 0);
}

// The other tests cover modes 1 to 5, so 0 and 6 are the values just outside. No car, HUD or level
// may appear.
TEST_F(ScenesControllerTest, a_missing_or_unknown_mode_sets_nothing_up) {
  for (int mode : {0, 6}) {
    SCOPED_TRACE(mode);
    Start(mode, 1);
    EXPECT_EQ(rig.car(), nullptr);
    EXPECT_FALSE(rig.hud->activeSelf());
    EXPECT_TRUE(rig.env->activeSelf());  // the environment shows in every case
    EXPECT_EQ(tw.analytics().Count("Gp_CareerMode_Level0Playing"), 0);
    for (GameObject* level : rig.levelRoots) EXPECT_FALSE(level->activeSelf());
  }
}

// The ten levels are numbered 0 to 9, so 12 matches none of them and all are dropped. Set-up then
// reports the missing spawn point and stops before it asks for a banner.
TEST_F(ScenesControllerTest, a_level_number_out_of_range_drops_every_level_and_spawns_no_car) {
  PlayerPrefs::SetInt("levelNo", 12);
  Start(1, 0);
  for (size_t i = 0; i < 10; ++i) EXPECT_FALSE(rig.levels->levels[i]);
  EXPECT_EQ(rig.car(), nullptr);
  EXPECT_TRUE(tw.logs().Contains("no spawn point for level 12"));
  EXPECT_EQ(tw.ads().bannerRequests, 0);
}

TEST_F(ScenesControllerTest, on_foot_modes_start_walking_beside_a_parked_copy_of_the_chosen_car) {
  struct Case {
    int mode, carIndex;
  };
  for (Case c : {Case{2, 0}, Case{2, 4}, Case{3, 0}, Case{4, 4}, Case{5, 4}}) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " car " << c.carIndex);
    // Event counts add up over a whole world, so they are cleared before each case.
    tw.analytics().Clear();
    Start(c.mode, c.carIndex);
    const Vector3 carPos = rig.carPos->transform()->position();
    GameObject* spawned = rig.car();
    ASSERT_NE(spawned, nullptr);
    EXPECT_EQ(spawned->name(), "Model" + std::to_string(c.carIndex) + "(Clone)");
    // The real car is spawned but kept inactive; what the player sees at the parking spot is the
    // parked copy.
    EXPECT_FALSE(spawned->activeSelf());
    GameObject* parked = rig.dummyCars[static_cast<size_t>(c.carIndex)];
    EXPECT_TRUE(parked->activeSelf());
    EXPECT_LT(Distance(parked->transform()->position(), carPos), 0.01f);
    // The copy's first child is off at start-up, whereas a copy parked by leaving a car has it on.
    EXPECT_FALSE(parked->transform()->GetChild(0)->gameObject->activeSelf());
    // Copy 0 may show only when car 0 was chosen, so choosing car 4 must not leave two cars
    // parked.
    EXPECT_EQ(rig.dummyCars[0]->activeSelf(), c.carIndex == 0);
    EXPECT_TRUE(rig.scenes->isTPSChar);
    EXPECT_TRUE(rig.tps->activeSelf());
    EXPECT_TRUE(rig.tpsCanvas->activeSelf());
    EXPECT_FALSE(rig.gameplayCamera->activeSelf());
    EXPECT_FALSE(rig.carStuff->activeSelf());
    EXPECT_FALSE(rig.collectables->activeSelf());
    EXPECT_FALSE(rig.tartGetScore->activeSelf());
    EXPECT_FALSE(rig.resetButton->activeSelf());
    EXPECT_TRUE(rig.hud->activeSelf());
    EXPECT_TRUE(rig.fader->activeSelf());
    // Untimed: the free objective and the medium rectangle.
    EXPECT_TRUE(rig.objectiveFree->activeSelf());
    EXPECT_FALSE(rig.timerPanel->activeSelf());
    // Mode 2 reports its own start event, and the other on-foot modes share the one used by the
    // career.
    EXPECT_EQ(tw.analytics().Count("GamePlayStarted_OW"), c.mode == 2 ? 1 : 0);
    EXPECT_EQ(tw.analytics().Count("GamePlayStarted_CM"), c.mode == 2 ? 0 : 1);

    // Once the switch has ended the hidden spawned car is destroyed and the parked copy remains.
    tw.StepSeconds(3.1f);  // the start-up switch ends
    EXPECT_FALSE(rig.scenes->tempCar);
    EXPECT_FALSE(rig.fader->activeSelf());
    EXPECT_TRUE(parked->activeSelf());
  }
}

// Uses its own parked object and walker, far from the rig's, so that nothing else touches the
// trigger.
TEST_F(ScenesControllerTest, walking_into_a_parked_copy_offers_the_car_and_names_it) {
  Start(2, 0);
  tw.StepSeconds(3.1f);
  GameObject* button;
  {
    World::ConstructionScope scope;
    GameObject* parked = GameObject::Create("Parked7");
    // With a depth of 6 the trigger spans z -43 to -37, so a walker waiting at z -60 is well
    // outside.
    parked->transform()->SetPosition({60, 1, -40});
    auto* box = parked->AddComponent<BoxCollider>();
    box->SetSize({4, 2, 6});
    box->SetIsTrigger(true);
    button = GameObject::Create("EnterCar");
    button->SetActive(false);
    auto* dummy = parked->AddComponent<DummyCar>();
    dummy->EnterCarButton = button;
    dummy->carIndex = 7;
  }
  tw.StepFrames(2);
  EXPECT_FALSE(button->activeSelf());
  // A walker tagged "Player" steps into the trigger and out again.
  Rigidbody* walker;
  {
    World::ConstructionScope scope;
    GameObject* w = GameObject::Create("Walker");
    w->SetTag("Player");
    w->transform()->SetPosition({60, 1, -60});
    walker = w->AddComponent<Rigidbody>();
    // Kinematic, so gravity and pushes cannot move the walker; it goes exactly where MovePosition
    // sends it.
    walker->SetIsKinematic(true);
    w->AddComponent<BoxCollider>();
  }
  tw.StepFrames(2);
  EXPECT_FALSE(button->activeSelf());
  walker->MovePosition({60, 1, -40});
  // Trigger events come from physics steps, so a few frames pass before the button is checked.
  tw.StepFrames(3);
  EXPECT_TRUE(button->activeSelf());
  EXPECT_EQ(rig.shared->CarIndex, 7);
  walker->MovePosition({60, 1, -60});
  tw.StepFrames(3);
  EXPECT_FALSE(button->activeSelf());
}

// A parked index is not a model index: copy 12 drives as model 1, and CarIndex is rewritten to 1
// during entry. Leaving therefore parks copy 1, and copy 12 stays hidden.
TEST_F(ScenesControllerTest, entering_parked_car_12_drives_model_1_and_leaving_parks_copy_1) {
  Start(2, 0);
  tw.StepSeconds(3.1f);
  GameObject* parked12 = rig.dummyCars[12];
  parked12->SetActive(true);
  parked12->transform()->SetPosition({80, 0.6f, -120});
  parked12->transform()->SetEulerAngles({0, 45, 0});
  rig.shared->CarIndex = 12;  // as its trigger does

  tw.logs().Clear();
  CallOperation(rig.scenes, "SetControls", Value(true));
  EXPECT_EQ(rig.shared->CarIndex, 1);
  GameObject* car = rig.car();
  ASSERT_NE(car, nullptr);
  EXPECT_EQ(car->name(), "Model1(Clone)");
  // The new car takes over the place of the parked copy, which is hidden in the same call.
  EXPECT_LT(Distance(car->transform()->position(), Vector3(80, 0.6f, -120)), 0.01f);
  EXPECT_FALSE(parked12->activeSelf());
  EXPECT_FALSE(rig.scenes->isTPSChar);
  EXPECT_FALSE(rig.tps->activeSelf());
  EXPECT_TRUE(rig.gameplayCamera->activeSelf());
  EXPECT_TRUE(rig.carStuff->activeSelf());
  EXPECT_TRUE(rig.collectables->activeSelf());
  EXPECT_TRUE(rig.fader->activeSelf());
  auto* controller = car->GetComponent<CarController>();
  // The controller and the score get the new car at once; fuel and health receive it only when the
  // switch ends.
  EXPECT_EQ(rig.game->carController.get(), controller);
  EXPECT_EQ(rig.game->player.get(), car);
  EXPECT_EQ(rig.score->PlayerCar.get(), car);
  EXPECT_EQ(tw.analytics().Count("Gp_CarEnterModel1(Clone)"), 1);

  // The second half of the switch holds the drive button; the end hands the car over repaired.
  rig.healthBar->SetFillAmount(0.4f);
  // 0.6 s lies in the second half of the one-second switch, and the next step goes past its end at
  // 1.1 s.
  tw.StepSeconds(0.6f);
  EXPECT_TRUE(rig.holdButton->pressing);
  tw.StepSeconds(0.5f);
  EXPECT_FALSE(rig.holdButton->pressing);
  EXPECT_FALSE(rig.fader->activeSelf());
  EXPECT_EQ(rig.fuel->Player.get(), controller);
  EXPECT_EQ(rig.health->CurrentCarHealthPoints, 10);
  EXPECT_FLOAT_EQ(rig.healthBar->fillAmount(), 1.0f);

  // Leaving: parked copy 1, not 12, goes where the car was left; the walker gets out beside it.
  car->transform()->SetPositionAndRotation({100, 0.6f, -130}, Euler({0, 200, 0}));
  CallOperation(rig.scenes, "SetControls", Value(false));
  GameObject* parked1 = rig.dummyCars[1];
  EXPECT_TRUE(parked1->activeSelf());
  EXPECT_TRUE(parked1->transform()->GetChild(0)->gameObject->activeSelf());
  EXPECT_LT(Distance(parked1->transform()->position(), Vector3(100, 0.6f, -130)), 0.01f);
  EXPECT_FALSE(parked12->activeSelf());
  // The exit is 1.5 units along the car's own negative x axis, so it turns with the car's yaw of
  // 200 degrees. It is worked out from the pose the car was left in.
  const Vector3 exit = car->transform()->TransformPoint({-1.5f, 0, 0});
  EXPECT_LT(Distance(rig.tps->transform()->position(), exit), 0.01f);
  EXPECT_NEAR(rig.tps->transform()->eulerAngles().y, 200.0f, 0.01f);
  EXPECT_NEAR(rig.tps->transform()->eulerAngles().x, 0.0f, 0.01f);
  EXPECT_TRUE(tw.logs().Contains(fmt::format("({:.2f}, {:.2f}, {:.2f})", exit.x, exit.y, exit.z)));
  // Leaving only hides the car; it must exist until the switch ends, when tempCar becomes empty.
  EXPECT_FALSE(car->activeSelf());
  EXPECT_TRUE(rig.scenes->isTPSChar);
  EXPECT_TRUE(rig.tps->activeSelf());
  EXPECT_FALSE(rig.collectables->activeSelf());
  auto* follow = rig.tpsCam->GetComponent<ThirdPersonCamera>();
  EXPECT_TRUE(follow->followBehind);
  tw.StepSeconds(1.1f);
  // The walker stays out there (standing on the ground below the marker).
  const Vector3 standing = rig.tps->transform()->position();
  EXPECT_LT(Distance({standing.x, 0, standing.z}, {exit.x, 0, exit.z}), 0.05f);
  EXPECT_FALSE(follow->followBehind);
  EXPECT_FALSE(rig.scenes->tempCar);  // destroyed at the end of the switch
  EXPECT_FALSE(rig.fader->activeSelf());
}

// A summoned car needs no parked copy. Index 25 becomes model 4 and appears at a fixed point
// facing 180 degrees, and no car-enter event is sent, unlike with SetControls.
TEST_F(ScenesControllerTest, a_summoned_car_25_is_model_4_at_the_phones_point) {
  Start(2, 0);
  tw.StepSeconds(3.1f);
  rig.shared->CarIndex = 25;
  CallOperation(rig.scenes, "SetControlNew", Value(true));
  EXPECT_EQ(rig.shared->CarIndex, 4);
  GameObject* car = rig.car();
  ASSERT_NE(car, nullptr);
  EXPECT_EQ(car->name(), "Model4(Clone)");
  EXPECT_LT(Distance(car->transform()->position(), Vector3(-50, 0.6f, -300)), 0.01f);
  EXPECT_NEAR(car->transform()->eulerAngles().y, 180.0f, 0.01f);
  EXPECT_FALSE(rig.scenes->isTPSChar);
  EXPECT_EQ(tw.analytics().Count("Gp_CarEnterModel4(Clone)"), 0);
  tw.StepSeconds(1.1f);
  EXPECT_TRUE(car->activeSelf());
  EXPECT_EQ(rig.fuel->Player.get(), car->GetComponent<CarController>());
}

// Index 50 has no parked copy at all. Indices 15 and 25 both become model 4, which a catalogue of
// three cars (0 to 2) does not hold. Whatever the reason, the check has to come before anything
// changes: no fade, no spawned car, and the walker stays.
TEST_F(ScenesControllerTest, a_car_index_out_of_range_is_one_error_and_the_player_stays_on_foot) {
  struct Case {
    int carIndex;
    bool summoned;
    const char* error;
  };
  for (Case c :
       {Case{50, false, "no parked car 50"}, Case{15, false, "car 4 is not in the catalogue"},
        Case{25, true, "car 4 is not in the catalogue"}}) {
    SCOPED_TRACE(c.carIndex);
    Start(2, 0);
    tw.StepSeconds(3.1f);
    rig.holder->cars.resize(3);  // a catalogue shorter than the parked copies
    rig.dummyCars[15]->SetActive(true);
    rig.shared->CarIndex = c.carIndex;
    // Cleared so that exactly one error can be counted for this attempt.
    tw.logs().Clear();
    if (c.summoned)
      rig.scenes->SetControlNew(true);
    else
      rig.scenes->SetControls(true);
    EXPECT_EQ(tw.logs().ErrorCount(), 1);
    EXPECT_TRUE(tw.logs().Contains(c.error));
    EXPECT_TRUE(rig.scenes->isTPSChar);
    EXPECT_TRUE(rig.tps->activeSelf());
    EXPECT_FALSE(rig.fader->activeSelf());
    EXPECT_EQ(rig.car(), nullptr);
    EXPECT_TRUE(rig.dummyCars[15]->activeSelf());  // the parked copy stays where it was
    // Waits longer than a full switch, to catch a delayed second half that would still put the
    // player into a car.
    tw.StepSeconds(1.5f);
    EXPECT_TRUE(rig.scenes->isTPSChar);
  }
}

// The leaving switch would end 0.7 s after the player gets back in and destroys tempCar when it
// does. Unless entering again cancels it, that late ending would delete the new car.
TEST_F(ScenesControllerTest, switching_back_within_a_second_keeps_the_new_car) {
  Start(2, 0);
  tw.StepSeconds(3.1f);
  rig.shared->CarIndex = 0;
  rig.scenes->SetControls(true);
  tw.StepSeconds(1.1f);
  rig.scenes->SetControls(false);
  tw.StepSeconds(0.3f);
  rig.scenes->SetControls(true);  // straight back in, before the leaving switch ended
  GameObject* second = rig.car();
  // Long enough to pass the end of both switches.
  tw.StepSeconds(1.5f);
  ASSERT_TRUE(rig.scenes->tempCar);
  EXPECT_EQ(rig.scenes->tempCar.get(), second);
  EXPECT_TRUE(second->activeSelf());
}

TEST_F(ScenesControllerTest, level_timer_counts_down_turns_red_and_sends_the_player_to_the_garage) {
  PlayerPrefs::SetInt("timing", 1);
  // The long spin time keeps the other countdown from running out and freezing the car during this
  // test.
  Start(2, 0, {.levelTime = 60, .spinTime = 1000});
  EXPECT_TRUE(rig.timerPanel->activeSelf());
  EXPECT_TRUE(rig.objectiveTimed->activeSelf());
  EXPECT_EQ(rig.timerText->text, "00:59");  // the first tick comes at once
  EXPECT_TRUE(tw.logs().Contains("TestingModel0(Clone)"));
  EXPECT_EQ(tw.ads().bannerRequests, 0);

  // The first tick already showed 59, so 43 more leave 16. The extra half second keeps the checks
  // away from the moment of a tick.
  tw.StepSeconds(43.5f);
  EXPECT_EQ(rig.timerText->text, "00:16");
  EXPECT_EQ(rig.timerText->color, Color::white());
  tw.StepSeconds(1.0f);
  EXPECT_EQ(rig.timerText->text, "00:15");
  // The colour changes at 15: 16 is still white, and 15 is red.
  EXPECT_EQ(rig.timerText->color, Color(1, 0, 0, 1));

  // Held while the free-cash offer has stopped the game time, and while the pause panel is up.
  rig.countdown->StopNormalGameTime = true;
  tw.StepSeconds(5.0f);
  EXPECT_EQ(rig.timerText->text, "00:15");
  rig.countdown->StopNormalGameTime = false;
  rig.game->DisplayPauseMenu();
  tw.StepSeconds(5.0f);
  EXPECT_EQ(rig.timerText->text, "00:15");
  rig.game->RemovePauseMenu();

  // 14 more ticks take 15 down to 1. The next one ends the run, clears the timing key and loads
  // the garage.
  tw.StepSeconds(14.0f);
  EXPECT_EQ(rig.timerText->text, "00:01");
  EXPECT_EQ(rig.timerText->color, Color(1, 0, 0, 1));
  EXPECT_TRUE(SceneIs("MainGameScene"));
  EXPECT_EQ(PlayerPrefs::GetInt("timing", -1), 1);
  tw.StepSeconds(1.0f);
  EXPECT_EQ(PlayerPrefs::GetInt("timing", -1), 0);
  EXPECT_TRUE(SceneIs("Garage"));
}

// Closing the first video pays nothing, and watching the second pays 500 once its result arrives
// on a later frame. The cash label must show the new balance too.
TEST_F(ScenesControllerTest, cash_video_pays_exactly_500_only_when_watched) {
  Start(1, 0);
  const int before = rig.inventory->GetCash();
  tw.ads().settings.rewarded = RewardedOutcome::Close;
  CallOperation(rig.scenes, "WatchAd");
  tw.StepSeconds(2);
  EXPECT_EQ(rig.inventory->GetCash(), before);
  tw.ads().settings.rewarded = RewardedOutcome::Complete;
  CallOperation(rig.scenes, "WatchAd");
  EXPECT_EQ(rig.inventory->GetCash(), before);  // never inside the call
  tw.StepSeconds(2);
  EXPECT_EQ(rig.inventory->GetCash(), before + 500);
  EXPECT_EQ(rig.cashText->text, std::to_string(before + 500));
}

TEST_F(ScenesControllerTest, hud_becomes_fully_visible_and_garage_tuning_reaches_every_wheel) {
  Start(1, 0);
  rig.scenes->ChangeAlphaofCanves();
  auto* group = rig.hud->GetComponent<CanvasGroup>();
  EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
  EXPECT_TRUE(group->interactable);
  EXPECT_TRUE(group->blocksRaycasts);

  // Values the garage would have stored in the shared object; DelayedAttachments copies them to
  // the wheels of the current car.
  rig.shared->CarSuspension = 0.22f;
  rig.shared->CarCamber = -3.0f;
  CallOperation(rig.scenes, "DelayedAttachments");
  // Passing true includes wheels on inactive children, so none is skipped.
  auto wheels = rig.car()->GetComponentsInChildren<WheelCollider>(true);
  // Stops the test when wheels are missing, since the loop below would pass without checking
  // anything on an empty list.
  ASSERT_EQ(wheels.size(), 4u);
  for (WheelCollider* w : wheels) {
    EXPECT_FLOAT_EQ(w->suspensionDistance(), 0.22f);
    EXPECT_FLOAT_EQ(w->camber(), -3.0f);
  }
}

}  // namespace
}  // namespace tv
