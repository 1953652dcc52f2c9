/*
 * Runs the career levels' finishes, ring chains, reset and respawn helpers, water failure, fail
 * panel figures and endless track against the gameplay rig. Start writes the level into the
 * preferences, loads a scene that holds the chosen finish class, and leaves the fixture's pointers
 * on that scene's objects. Most tests then call a component's OnTriggerEnter directly with the
 * car's collider instead of driving there, and step time past the delays. The simulated ads,
 * analytics, log and preferences carry over when a test calls Start again, so checks compare
 * differences or use names that belong to one level.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Prefab.h"
#include "engine/core/World.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/gameplay/AutoAdWithSpin.h"
#include "game/gameplay/CheckpointScaler.h"
#include "game/gameplay/FailScoreUpdate.h"
#include "game/gameplay/LevelFinish.h"
#include "game/gameplay/MiniGameController.h"
#include "game/gameplay/ResetCar.h"
#include "game/gameplay/Respawn.h"
#include "game/gameplay/ScenesController.h"
#include "game/gameplay/ScoreManager.h"
#include "game/gameplay/TrackGenerator.h"
#include "game/gameplay/levelonemission.h"
#include "game/gameplay/ringactive.h"
#include "game/gameplay/waterfails.h"
#include "game/monetisation/AdManager.h"
#include "platform/ads/AdSimulator.h"
#include "platform/analytics/MemoryAnalyticsSink.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/WheelCollider.h"
#include "tests/game/gameplay/GameplayRig.h"
#include "tests/testkit/TestWorld.h"

namespace tv {
namespace {

// The career rig with the chosen level's finish (and its fail panel, camera and stars) and a
// target-score text on the gameplay controller.
struct CareerMissionsTest : ::testing::Test {
  test::TestWorld tw{test::TestWorldOptions{.installGame = true}};
  test::GameplayRig rig;
  LevelFinish* finish = nullptr;
  GameObject *failPanel = nullptr, *failCam = nullptr, *failStars = nullptr;
  Text* target = nullptr;

  // levelNo counts from 0, as the preference does, while event names and the table below count
  // levels from 1. Start may be called repeatedly in one test; afterwards pointers taken from the
  // earlier scene are stale.
  void Start(const std::string& finishClass, int levelNo) {
    PlayerPrefs::SetInt("Mode", 1);
    PlayerPrefs::SetInt("levelNo", levelNo);
    test::RegisterCarModels();
    SceneManager::SetBuildList({{"Garage", [](Scene&) {}},
                                {"MainGameScene", [this, finishClass, levelNo](Scene&) {
                                   // Runs when the scene is loaded and replaces the whole rig, so
                                   // rig, finish and the panels are valid only from then on. The
                                   // class name and level are captured by value because the
                                   // builder is kept in the build list after Start has returned.
                                   rig = test::BuildGameplayRig({.timerEnabled = false});
                                   World::ConstructionScope scope;
                                   GameObject* level = rig.levelRoots[static_cast<size_t>(levelNo)];
                                   GameObject* f = GameObject::Create("Finish", level->transform());
                                   f->AddComponent<BoxCollider>()->SetIsTrigger(true);
                                   // The class is found by its registered name, and the cast is
                                   // not checked at run time, so the name must belong to a class
                                   // derived from LevelFinish.
                                   finish = static_cast<LevelFinish*>(
                                       f->AddComponent(*ClassInfo::FindByName(finishClass)));
                                   failPanel = GameObject::Create("FailPanel");
                                   failCam = GameObject::Create("FailCam");
                                   failStars = GameObject::Create("FailStars");
                                   // Hidden at first, so that finding them active later proves
                                   // that the finish showed them.
                                   for (GameObject* g : {failPanel, failCam, failStars})
                                     g->SetActive(false);
                                   finish->failPanel = failPanel;
                                   finish->FailCam = failCam;
                                   finish->FailStars = failStars;
                                   target = GameObject::Create("TargetScore")->AddComponent<Text>();
                                   rig.game->TargetScore = target;
                                 }}});
    tw.LoadScene("MainGameScene");
    // Gives the finish time to start and write its target score into the text assigned above.
    tw.StepFrames(2);
  }
  Collider* CarCollider() { return rig.car()->GetComponent<Collider>(); }
  // The total has to be set before the touch, since the finish compares it with its target at that
  // moment. No physics step is involved.
  void ReachFinish(int total) {
    rig.score->TotalScoreCounter = total;
    finish->OnTriggerEnter(CarCollider());
  }
  int Events(const std::string& name) { return tw.analytics().Count(name); }
};

// What is expected of a finish: the target is the lowest score that completes the level, drag is
// what the car's body gets on completion, and failDelay is the number of seconds before the fail
// panel shows.
struct FinishCase {
  const char* cls;
  int level;  // career level 1..10
  int target;
  float drag;
  float failDelay;
};
// Two rows stand out: level 1 alone uses a drag of 1.0, and level 6 alone waits two seconds before
// its fail panel.
constexpr FinishCase kFinishes[] = {
    {"levelcomplete", 1, 3000, 1.0f, 1},  {"lvlmision2", 2, 5000, 1.5f, 1},
    {"levelmision3", 3, 5000, 1.5f, 1},   {"scoremissioncomplete", 4, 5000, 1.5f, 1},
    {"scoremission5", 5, 10000, 1.5f, 1}, {"levelmission_6", 6, 15000, 1.5f, 2},
    {"levelmission7", 7, 20000, 1.5f, 1}, {"LEVELMISION8", 8, 25000, 1.5f, 1},
    {"LVLMISSION9", 9, 30000, 1.5f, 1},   {"levelcomplete10", 10, 35000, 1.5f, 1},
};

TEST_F(CareerMissionsTest, each_finish_shows_its_target_and_completes_at_exactly_that_score) {
  for (const FinishCase& c : kFinishes) {
    SCOPED_TRACE(c.cls);
    Start(c.cls, c.level - 1);
    EXPECT_EQ(target->text, std::to_string(c.target));
    // Requests from earlier rows are still in the count, so the difference is what shows the
    // single ad of this run.
    const int interstitials = tw.ads().interstitialRequests;

    // Exactly the target, which pins the comparison as "at least" rather than "more than"; the
    // next test takes one point less.
    ReachFinish(c.target);
    EXPECT_FLOAT_EQ(rig.car()->GetComponent<Rigidbody>()->drag(), c.drag);
    EXPECT_FALSE(rig.countdown->SpinTimerIsRuning);
    EXPECT_EQ(rig.game->EndingScore, c.target);  // the run was settled
    EXPECT_EQ(Events("Level_" + std::to_string(c.level) + "_Completed"), 1);
    EXPECT_EQ(tw.ads().interstitialRequests - interstitials, 1);
    tw.StepSeconds(1.1f);
    EXPECT_TRUE(rig.result->activeSelf());
    EXPECT_FALSE(failPanel->activeSelf());
    // Level 10 has no level after it and sets levelNo back to 0, which has a test of its own. For
    // the others levelNo stays on the level just completed, and only the unlock moves on.
    if (c.level < 10) {
      EXPECT_EQ(PlayerPrefs::GetInt("unlockedlevel"), c.level);
      EXPECT_EQ(PlayerPrefs::GetInt("levelNo"), c.level - 1);
    }
  }
}

TEST_F(CareerMissionsTest, one_point_short_fails_after_the_levels_delay_and_unlocks_nothing) {
  for (const FinishCase& c : kFinishes) {
    SCOPED_TRACE(c.cls);
    Start(c.cls, c.level - 1);
    // Set to the value from before this level, so that an unlock written on failure would show as
    // one too many.
    PlayerPrefs::SetInt("unlockedlevel", c.level - 1);
    const int interstitials = tw.ads().interstitialRequests;

    ReachFinish(c.target - 1);
    EXPECT_FALSE(rig.countdown->SpinTimerIsRuning);
    // The failure of level 10 sends no event, unlike the other nine.
    EXPECT_EQ(Events("Level_" + std::to_string(c.level) + "_Failed"), c.level < 10 ? 1 : 0);
    EXPECT_EQ(rig.score->TotalScoreCounter, c.target - 1);  // no settlement
    // Steps to 0.1 s before the delay and then to 0.1 s after it: 0.9 and 1.1 for most levels, 1.9
    // and 2.1 for level 6.
    tw.StepSeconds(c.failDelay - 0.1f);
    EXPECT_FALSE(failPanel->activeSelf());
    tw.StepSeconds(0.2f);
    EXPECT_TRUE(failPanel->activeSelf());
    EXPECT_TRUE(failCam->activeSelf());
    EXPECT_TRUE(failStars->activeSelf());
    EXPECT_FALSE(rig.result->activeSelf());
    EXPECT_EQ(tw.ads().interstitialRequests - interstitials, 1);
    EXPECT_EQ(PlayerPrefs::GetInt("unlockedlevel"), c.level - 1);
  }
  EXPECT_EQ(tw.logs().Count("Levelfailed"), 1);  // level 6's own line
}

TEST_F(CareerMissionsTest, completing_a_level_never_locks_levels_already_opened) {
  struct Case {
    const char* cls;
    int levelNo, unlockedBefore, unlockedAfter;
  };
  // The result is the larger of the old unlock and levelNo + 1: 7 against 2 stays 7, and 2 against
  // 3 becomes 3. The last row runs level ten's class at levelNo 8, so 3 against 9 becomes 9, which
  // shows that the number comes from the preference and not from the class.
  for (Case c : {Case{"lvlmision2", 1, 7, 7}, Case{"levelmision3", 2, 2, 3},
                 Case{"levelcomplete", 0, 0, 1}, Case{"levelcomplete10", 8, 3, 9}}) {
    SCOPED_TRACE(c.cls);
    Start(c.cls, c.levelNo);
    PlayerPrefs::SetInt("unlockedlevel", c.unlockedBefore);
    // Above the highest target, 35000, so every row completes.
    ReachFinish(40000);
    EXPECT_EQ(PlayerPrefs::GetInt("unlockedlevel"), c.unlockedAfter);
  }
}

TEST_F(CareerMissionsTest, the_last_level_completed_starts_the_career_over_and_keeps_the_unlock) {
  Start("levelcomplete10", 9);
  PlayerPrefs::SetInt("unlockedlevel", 9);
  ReachFinish(35000);
  // Completion has already moved levelNo from 9 to 0. The next button then adds one to it, which
  // gives the 1 checked at the end.
  EXPECT_EQ(PlayerPrefs::GetInt("levelNo"), 0);
  EXPECT_EQ(PlayerPrefs::GetInt("unlockedlevel"), 9);
  tw.StepSeconds(1.1f);
  CallOperation(rig.game, "nextbtn");  // the result screen's next level
  EXPECT_EQ(PlayerPrefs::GetInt("levelNo"), 1);
}

TEST_F(CareerMissionsTest, driving_through_the_finish_again_after_completing_does_nothing) {
  Start("levelmision3", 2);
  ReachFinish(5200);
  tw.StepSeconds(1.1f);
  // Taken after the completion's own ad, so that only a second reaction would change it.
  const int interstitials = tw.ads().interstitialRequests;
  // With a total of 0 this pass would be a failure on score alone, so the finish has to remember
  // that it was completed.
  finish->OnTriggerEnter(CarCollider());  // the settlement left the total at 0
  tw.StepSeconds(1.5f);
  EXPECT_FALSE(failPanel->activeSelf());
  EXPECT_EQ(Events("Level_3_Failed"), 0);
  EXPECT_EQ(Events("Level_3_Completed"), 1);
  EXPECT_EQ(tw.ads().interstitialRequests, interstitials);
}

TEST_F(CareerMissionsTest,
       only_the_player_trips_the_finish_and_level_four_fails_with_the_rectangle) {
  Start("scoremissioncomplete", 3);
  GameObject* other = GameObject::Create("Crate");
  auto* crate = other->AddComponent<BoxCollider>();
  // Well over level four's 5000, so only the touching object can be the reason that nothing
  // completes.
  rig.score->TotalScoreCounter = 9000;
  finish->OnTriggerEnter(crate);
  EXPECT_EQ(Events("Level_4_Completed"), 0);

  // Hidden beforehand, so that the rectangle seen at the end must come from the failure.
  rig.ads->hidingMRECBanner();
  ReachFinish(10);
  tw.StepSeconds(1.1f);
  EXPECT_TRUE(failPanel->activeSelf());
  EXPECT_TRUE(rig.ads->mrecShown());
}

TEST_F(CareerMissionsTest, a_failed_level_without_an_ad_manager_still_shows_its_panel) {
  Start("levelmision3", 2);
  Destroy(rig.ads->gameObject);
  tw.StepFrames(1);
  ReachFinish(100);
  tw.StepSeconds(1.1f);
  EXPECT_TRUE(failPanel->activeSelf());
}

// Rings: a chain of four in a level; the first shown.
struct RingChainTest : CareerMissionsTest {
  levelonemission* chain = nullptr;
  // Filled by Build in chain order, with pointers into the scene loaded last.
  std::vector<ringactive*> rings;
  void Build(bool ahoOnFirst) {
    Start("levelcomplete", 0);
    World::ConstructionScope scope;
    chain = GameObject::Create("Rings")->AddComponent<levelonemission>();
    for (int i = 0; i < 4; ++i) {
      GameObject* ring = GameObject::Create("Ring" + std::to_string(i), chain->transform);
      // Rings stand at z = 50, 100, 150 and 200 and are turned by 0, 30, 60 and 90 degrees, so a
      // position or heading tells which ring it came from.
      ring->transform()->SetPosition({0, 0.5f, 50.0f * static_cast<float>(i + 1)});
      ring->transform()->SetEulerAngles({0, 30.0f * static_cast<float>(i), 0});
      ring->AddComponent<BoxCollider>()->SetIsTrigger(true);
      rings.push_back(ring->AddComponent<ringactive>());
      chain->rings.push_back(ring);
      ring->SetActive(i == 0);
    }
    rings[0]->aho = ahoOnFirst;
  }
  bool Shown(int i) { return rings[static_cast<size_t>(i)]->gameObject->activeSelf(); }
};

TEST_F(RingChainTest, passing_a_ring_hides_it_and_shows_the_next_two_with_aho) {
  struct Case {
    bool aho;
    int x;
    bool shown1, shown2;
  };
  // x counts how many rings the chain has moved on. A plain ring adds one and shows the next; one
  // with aho adds two and shows both.
  for (Case c : {Case{false, 1, true, false}, Case{true, 2, true, true}}) {
    SCOPED_TRACE(c.aho);
    // Build appends, so without this the second row would take rings[0] from the scene that has
    // been replaced.
    rings.clear();
    Build(c.aho);
    tw.StepFrames(1);
    rings[0]->OnTriggerEnter(CarCollider());
    EXPECT_FALSE(Shown(0));
    EXPECT_EQ(chain->x, c.x);
    EXPECT_EQ(Shown(1), c.shown1);
    EXPECT_EQ(Shown(2), c.shown2);
    EXPECT_FALSE(Shown(3));
  }
}

TEST_F(RingChainTest, only_the_player_passes_and_the_chain_end_shows_nothing) {
  Build(false);
  tw.StepFrames(1);
  GameObject* crate = GameObject::Create("Crate");
  rings[0]->OnTriggerEnter(crate->AddComponent<BoxCollider>());
  EXPECT_EQ(chain->x, 0);
  EXPECT_TRUE(Shown(0));
  // The handlers are called in chain order, and each pass hides its ring and adds one to x, which
  // ends at 4, the number of rings.
  for (int i = 0; i < 4; ++i) rings[static_cast<size_t>(i)]->OnTriggerEnter(CarCollider());
  EXPECT_EQ(chain->x, 4);
  // With x already at the end there is no ring left to show, and the call must not reach beyond
  // the list.
  chain->activenextchkpoint();  // past the end
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(Shown(i));
}

TEST_F(RingChainTest, reset_button_shows_when_stopped_past_a_ring_and_puts_the_car_there) {
  Build(false);
  GameObject* button = GameObject::Create("ResetButton");
  auto* reset = button->AddComponent<ResetCar>();
  button->AddComponent<Button>();
  GameObject* icon = GameObject::Create("Icon", button->transform());
  // The reset has to find the player's car by itself in these frames; the ASSERT below makes sure
  // of it before the button is used.
  tw.StepFrames(2);
  CarController* car = rig.car()->GetComponent<CarController>();
  ASSERT_EQ(reset->car.get(), car);
  EXPECT_FALSE(icon->activeSelf());  // no ring passed yet

  // Before any ring: the reset does nothing.
  const Vector3 start = rig.car()->transform()->position();
  button->GetComponent<Button>()->onClick.Invoke();
  EXPECT_LT(Distance(rig.car()->transform()->position(), start), 0.5f);

  // Two rings are passed so that the reset has to choose the later one, at z = 100 and 30 degrees,
  // rather than the first.
  rings[0]->OnTriggerEnter(CarCollider());
  rings[1]->OnTriggerEnter(CarCollider());
  struct Case {
    float kmh;
    bool shown, moved;
  };
  // At 8 km/h the icon stays hidden and a click does nothing although rings were passed; at 3 the
  // car counts as stopped. The row that moves the car comes last.
  for (Case c : {Case{8, false, false}, Case{3, true, true}}) {
    SCOPED_TRACE(c.kmh);
    Rigidbody* rb = rig.car()->GetComponent<Rigidbody>();
    // Puts the car about 95 units short of the ring, so a jump there cannot be mistaken for the
    // car standing still.
    rig.car()->transform()->SetPosition({5, 0.6f, 5});
    rb->SetVelocity({0, 0, c.kmh / 3.6f});
    tw.StepFrames(1, 0.02f);  // one fixed step: the car reads the speed it was given
    EXPECT_EQ(icon->activeSelf(), c.shown);
    const Vector3 before = rig.car()->transform()->position();
    button->GetComponent<Button>()->onClick.Invoke();
    const Vector3 ring = rings[1]->transform->position();
    if (c.moved) {
      EXPECT_LT(Distance(rig.car()->transform()->position(), ring), 0.01f);
      EXPECT_NEAR(rig.car()->transform()->eulerAngles().y, 30.0f, 0.01f);
    } else {
      EXPECT_LT(Distance(rig.car()->transform()->position(), before), 0.01f);
    }
  }
}

TEST_F(CareerMissionsTest, ring_marker_grows_and_rises_with_the_distance_to_the_car) {
  Start("levelcomplete", 0);
  GameObject* marker = GameObject::Create("Marker");
  auto* scaler = marker->AddComponent<CheckpointScaler>();
  struct Case {
    float d, scale, height;
  };
  // Both figures rise evenly between limits. 5.5 is the midpoint: the scale is halfway from 0.5 to
  // 2, which is 1.25, and the height halfway from 0 to 5, which is 2.5. The distances 0.5 and 30
  // lie beyond the two ends and give the limits themselves.
  for (Case c : {Case{5.5f, 1.25f, 2.5f}, Case{0.5f, 0.5f, 0}, Case{30, 2, 5}}) {
    SCOPED_TRACE(c.d);
    const Vector3 car = rig.car()->transform()->position();
    // Set again for each row, because Update changes the marker's height and that would add to the
    // next distance. With only x differing, the distance to the car is exactly c.d.
    marker->transform()->SetPosition({car.x + c.d, car.y, car.z});
    scaler->Update();
    EXPECT_NEAR(marker->transform()->localScale().x, c.scale, 1e-3f);
    EXPECT_NEAR(marker->transform()->localScale().z, c.scale, 1e-3f);
    EXPECT_NEAR(marker->transform()->position().y, c.height, 1e-3f);
    EXPECT_NEAR(marker->transform()->position().x, car.x + c.d, 1e-3f);
  }
  // On foot the marker measures to the walking camera.
  rig.scenes->isTPSChar = true;
  // The camera and the marker are 5.5 apart, the same as in the first row, so the scale must be
  // 1.25 again.
  rig.tpsCam->transform()->SetPosition({1000, 0, 0});
  marker->transform()->SetPosition({1005.5f, 0, 0});
  scaler->Update();
  EXPECT_NEAR(marker->transform()->localScale().x, 1.25f, 1e-3f);
}

TEST_F(CareerMissionsTest, water_fails_the_run_a_second_later) {
  Start("levelcomplete", 0);
  GameObject* panel = GameObject::Create("WaterFail");
  panel->SetActive(false);
  auto* water = GameObject::Create("Water")->AddComponent<waterfails>();
  water->failPanel = panel;
  // Shown first, so that finding the rectangle gone proves that the water failure hid it.
  rig.ads->showingMRECBanner();
  const int interstitials = tw.ads().interstitialRequests;
  water->OnTriggerEnter(CarCollider());
  // The two steps end at 0.9 s and 1.1 s, on either side of the one-second delay.
  tw.StepSeconds(0.9f);
  EXPECT_FALSE(panel->activeSelf());
  tw.StepSeconds(0.2f);
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_FALSE(rig.ads->mrecShown());
  EXPECT_EQ(tw.ads().interstitialRequests - interstitials, 1);
}

TEST_F(CareerMissionsTest, respawn_puts_the_car_back_stopped_and_remembers_it_for_other_touches) {
  Start("levelcomplete", 0);
  GameObject* point = GameObject::Create("RespawnPoint");
  point->transform()->SetPosition({-1800, 0.6f, 40});
  point->transform()->SetEulerAngles({0, 90, 0});
  auto* respawn = GameObject::Create("Respawn")->AddComponent<Respawn>();
  respawn->Ps = point->transform();

  // A player-tagged object that is no car, before any car was seen: nothing moves.
  GameObject* walker = GameObject::Create("Walker");
  walker->SetTag("Player");
  auto* walkerCollider = walker->AddComponent<BoxCollider>();
  const int interstitials = tw.ads().interstitialRequests;
  respawn->OnTriggerEnter(walkerCollider);
  EXPECT_FALSE(respawn->Player);
  // The ad is requested for the touch itself, even though there was no car to put back.
  EXPECT_EQ(tw.ads().interstitialRequests - interstitials, 1);

  CarController* car = rig.car()->GetComponent<CarController>();
  Rigidbody* rb = rig.car()->GetComponent<Rigidbody>();
  // The order matters: the car's touch makes the respawn remember it, and the walker's touch then
  // has to move that remembered car. With the walker first, nothing would be moved.
  for (Collider* touch : {CarCollider(), static_cast<Collider*>(walkerCollider)}) {
    // Each touch starts with the car away from the point, moving, turning and under engine power,
    // so all of these must be undone. Torque left on the wheels would drive the car off again.
    rig.car()->transform()->SetPosition({-1790, 0.6f, 200});
    rb->SetVelocity({3, 0, 20});
    rb->SetAngularVelocity({0, 2, 0});
    for (WheelCollider* w : car->wheels()) w->SetMotorTorque(500);
    respawn->OnTriggerEnter(touch);
    EXPECT_EQ(respawn->Player.get(), car);
    EXPECT_LT(Distance(rig.car()->transform()->position(), point->transform()->position()), 0.01f);
    EXPECT_NEAR(rig.car()->transform()->eulerAngles().y, 90, 0.01f);
    EXPECT_LT(Magnitude(rb->velocity()), 1e-4f);
    EXPECT_LT(Magnitude(rb->angularVelocity()), 1e-4f);
    for (WheelCollider* w : car->wheels()) EXPECT_EQ(w->motorTorque(), 0);
  }
}

TEST_F(CareerMissionsTest, fail_panel_figures_show_top_speed_and_drift_total_when_shown) {
  Start("levelcomplete", 0);
  // The figures come from two places: the top speed from the saved preferences and the drift total
  // from the live score.
  PlayerPrefs::SetInt("TopSpeed", 143);
  rig.score->TotalScoreCounter = 2750;
  GameObject* panel = GameObject::Create("FailPanel");
  panel->SetActive(false);
  auto* figures = panel->AddComponent<FailScoreUpdate>();
  figures->TopSpeed = GameObject::Create("TopSpeed", panel->transform())->AddComponent<Text>();
  figures->TOTALDirft = GameObject::Create("Total", panel->transform())->AddComponent<Text>();
  EXPECT_EQ(figures->TopSpeed->text, "");
  // No frame is stepped between this and the checks, so the texts have to be written during
  // activation itself. Until then they stay empty, although the component is already attached.
  panel->SetActive(true);
  EXPECT_EQ(figures->TopSpeed->text, "143");
  EXPECT_EQ(figures->TOTALDirft->text, "2750");
}

TEST_F(CareerMissionsTest, endless_track_lays_segments_ahead_and_drops_the_oldest) {
  Start("levelcomplete", 0);
  Prefabs::Register("TestSegment",
                    [](Transform* parent) { return GameObject::Create("TestSegment", parent); });
  GameObject* player = GameObject::Create("Runner");
  auto* gen = GameObject::Create("Track")->AddComponent<TrackGenerator>();
  // A single registered prefab, so whichever entry is picked the segment is the same and only
  // positions matter.
  gen->trackPrefabs = {PrefabRef{"TestSegment"}};
  gen->playerTransform = player->transform();
  // Lists the z of the segments that still exist, in the order the generator keeps them, oldest
  // first. Entries whose object is gone are skipped.
  auto zs = [&] {
    std::vector<float> out;
    for (auto& t : gen->activeTracks)
      if (t) out.push_back(t->transform()->position().z);
    return out;
  };
  tw.StepFrames(1);
  // The first three segments lie 20 apart, starting one length behind the origin, and spawnZ
  // already holds the place for the fourth.
  EXPECT_EQ(zs(), (std::vector<float>{-10, 10, 30}));
  EXPECT_FLOAT_EQ(gen->spawnZ, 50);
  GameObject* first = gen->activeTracks.front().get();
  EXPECT_EQ(first->transform()->parent(), gen->transform);

  player->transform()->SetPosition({0, 0, 5});  // 5 − 15 is not past 50 − 60
  tw.StepFrames(1);
  EXPECT_EQ(zs().size(), 3u);
  // 5.5 - 15 = -9.5 is past 50 - 60 = -10, so a segment is laid at 50, the one at -10 is dropped
  // and spawnZ moves on to 70.
  player->transform()->SetPosition({0, 0, 5.5f});
  tw.StepFrames(1);
  EXPECT_EQ(zs(), (std::vector<float>{10, 30, 50}));
  // The same edge one segment later: 25 - 15 = 10 only equals 70 - 60, so nothing changes, while
  // 25.5 goes past it and lays the segment at 70.
  player->transform()->SetPosition({0, 0, 25});
  tw.StepFrames(1);
  EXPECT_EQ(zs().size(), 3u);
  player->transform()->SetPosition({0, 0, 25.5f});
  tw.StepFrames(1);
  EXPECT_EQ(zs(), (std::vector<float>{30, 50, 70}));
}

}  // namespace
}  // namespace tv
