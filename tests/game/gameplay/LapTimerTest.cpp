/*
 * Checks lap counting, the stored best lap, the time format and what sets off a gate. LapRig
 * builds a timer and four gates in a world of its own, so no state is shared between rigs through
 * the scene. The first three tests call Passed directly and step the world to make time go by,
 * which keeps lap times exact; the last one moves real colliders into a gate to cover the path
 * from physics to the timer.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Text.h"
#include "game/gameplay/LapCheckpoint.h"
#include "game/gameplay/LapTimer.h"
#include "platform/vehicle/TestCar.h"
#include "tests/testkit/TestWorld.h"

namespace tv {
namespace {

// A circuit of four gates (0 the line) and the timer with its three read-outs.
struct LapRig {
  // Declared first so the world exists before the constructor body creates objects in it.
  test::TestWorld tw;
  LapTimer* timer = nullptr;
  std::vector<LapCheckpoint*> gates;

  explicit LapRig(const std::string& key = "") {
    // The timer's key and panel are set after AddComponent, so waking has to wait until the
    // constructor ends.
    World::ConstructionScope scope;
    GameObject* t = GameObject::Create("LapTimer");
    timer = t->AddComponent<LapTimer>();
    timer->bestLapKey = key;
    GameObject* panel = GameObject::Create("LapPanel");
    // Hidden at the start, so a test can see the timer bring it up.
    panel->SetActive(false);
    timer->LapPanel = panel;
    for (const char* name : {"Lap", "Time", "Best"}) {
      GameObject* g = GameObject::Create(name, panel->transform());
      // The conditional below picks one of three fields and the assignment writes to it. The name
      // is turned into a std::string so that text is compared, not pointers.
      Text* text = g->AddComponent<Text>();
      (std::string(name) == "Lap"    ? timer->LapText
       : std::string(name) == "Time" ? timer->TimeText
                                     : timer->BestText) = text;
    }
    for (int i = 0; i < 4; ++i) {
      GameObject* g = GameObject::Create("Gate" + std::to_string(i));
      // Gates stand at z = 0, 100, 200 and 300. The box is 4 m high around y = 2, so it reaches
      // from the ground to 4 m.
      g->transform()->SetPosition({0, 2, 100.0f * i});
      auto* box = g->AddComponent<BoxCollider>();
      box->SetSize({30, 4, 2});
      box->SetIsTrigger(true);
      auto* gate = g->AddComponent<LapCheckpoint>();
      gate->index = i;
      gates.push_back(gate);
    }
  }
  // Drives the gates in this order, `lapSeconds` of game time between the line and the next.
  void Drive(const std::vector<int>& order, float secondsBetween) {
    for (int g : order) {
      // Time passes before each gate is reported, the first included. With {0, 1, 2, 3, 0} and 10
      // s the line is crossed at 10 s and again at 50 s, a lap of 40.
      tw.StepSeconds(secondsBetween);
      timer->Passed(g);
    }
  }
};

TEST(LapTimerTest, only_a_lap_through_every_gate_in_order_counts) {
  struct Case {
    const char* what;
    std::vector<int> order;
    int laps;
    float lastLap;  // seconds, 10 between gates
  };
  // A repeated or late gate does not spoil a lap, but its time counts: in the last case the line
  // is crossed at 10 s and 70 s, hence 60. In the case before it, the crossing that ends the cut
  // lap also starts the clean one, which takes 40.
  const std::vector<Case> cases = {
      {"clean lap", {0, 1, 2, 3, 0}, 1, 40},
      {"two clean laps", {0, 1, 2, 3, 0, 1, 2, 3, 0}, 2, 40},
      {"driven backwards", {0, 3, 2, 1, 0}, 0, 0},
      {"a gate cut out", {0, 1, 3, 0}, 0, 0},
      {"back over the line", {0, 0}, 0, 0},
      {"gates before the line", {1, 2, 3, 0}, 0, 0},
      {"a cut lap, then a clean one", {0, 1, 3, 0, 1, 2, 3, 0}, 1, 40},
      {"gates twice, in order", {0, 1, 1, 2, 3, 2, 0}, 1, 60},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LapRig rig;
    // One frame lets the timer start up and count the gates.
    rig.tw.StepFrames(1);
    EXPECT_EQ(rig.timer->checkpointCount, 4);  // counted from the scene's gates
    rig.Drive(c.order, 10);
    EXPECT_EQ(rig.timer->lap, c.laps);
    if (c.laps > 0) {
      EXPECT_NEAR(rig.timer->lastLap, c.lastLap, 0.05f);
    } else {
      // With no lap counted, a best of 0 stands for none.
      EXPECT_EQ(rig.timer->bestLap, 0.0f);
    }
  }
}

TEST(LapTimerTest, the_best_lap_is_kept_shown_and_saved) {
  {
    LapRig rig("BestLapTest");
    PlayerPrefs::DeleteKey("BestLapTest");
    rig.tw.StepFrames(1);
    EXPECT_FALSE(rig.timer->LapPanel->activeSelf());
    EXPECT_EQ(rig.timer->BestText->text, "BEST -:--.--");
    rig.Drive({0}, 1);
    EXPECT_TRUE(rig.timer->LapPanel->activeSelf());  // shown from the first lap
    // Four gates at 15 s each. The line was already crossed above, so this Drive starts from gate
    // 1.
    rig.Drive({1, 2, 3, 0}, 15);                     // 60 s
    rig.Drive({1, 2, 3, 0}, 20);                     // 80 s, slower: the best stays
    EXPECT_EQ(rig.timer->lap, 2);
    EXPECT_NEAR(rig.timer->lastLap, 80, 0.05f);
    EXPECT_NEAR(rig.timer->bestLap, 60, 0.05f);
    rig.Drive({1, 2, 3, 0}, 13.5f);  // 54 s, a new best
    EXPECT_NEAR(rig.timer->bestLap, 54, 0.05f);
    // lap holds finished laps, while the text shows the one being driven: three done, so the
    // fourth.
    EXPECT_EQ(rig.timer->LapText->text, "LAP 4");
    EXPECT_EQ(rig.timer->BestText->text, "BEST 0:54.00");
    rig.tw.StepSeconds(2.5f);
    EXPECT_EQ(rig.timer->TimeText->text, "0:02.50");
    EXPECT_TRUE(rig.tw.logs().Contains("Lap 3: 0:54.00"));
    // The scene again later: the best lap is still there; a stored time that is no time is none.
    auto fresh = [] {
      // The scope ends as the lambda returns, so the timer wakes with its key set and has read the
      // stored time before the caller looks at bestLap.
      World::ConstructionScope scope;
      auto* t = GameObject::Create("LapTimerAgain")->AddComponent<LapTimer>();
      t->bestLapKey = "BestLapTest";
      return t;
    };
    rig.tw.StepFrames(1);
    EXPECT_NEAR(fresh()->bestLap, 54, 0.05f);
    PlayerPrefs::SetFloat("BestLapTest", -3);
    EXPECT_EQ(fresh()->bestLap, 0.0f);
  }
}

TEST(LapTimerTest, time_format_and_a_gate_number_off_the_circuit) {
  EXPECT_EQ(LapTimer::Format(0), "0:00.00");
  // Rounding to hundredths gives 60.00, which must carry into the minutes and not print as
  // "0:60.00".
  EXPECT_EQ(LapTimer::Format(59.996f), "1:00.00");
  EXPECT_EQ(LapTimer::Format(754.321f), "12:34.32");
  EXPECT_EQ(LapTimer::Format(-1), "0:00.00");
  LapRig rig;
  rig.tw.StepFrames(1);
  // Gate 0 starts the lap and makes gate 1 the next. The numbers 7 and -1 lie outside 0 to 3 and
  // must leave that unchanged.
  rig.Drive({0, 7, -1}, 1);
  EXPECT_EQ(rig.tw.logs().ErrorCount(), 1);  // one line, however many bad gates
  EXPECT_EQ(rig.timer->nextCheckpoint, 1);
}

TEST(LapTimerTest, the_car_driving_through_a_gate_counts_and_the_walker_does_not) {
  LapRig rig;
  GameObject* walker = GameObject::Create("Walker");
  // Has the tag, a body and a collider, so the tag alone must not be enough to count as a car.
  walker->SetTag("Player");
  walker->transform()->SetPosition({0, 1, -20});
  walker->AddComponent<Rigidbody>()->SetIsKinematic(true);
  walker->AddComponent<BoxCollider>()->SetSize({0.6f, 1.8f, 0.6f});
  rig.tw.StepFrames(2);
  // A jump from z = -20 into gate 0, which spans z = -1 to 1. The frames before it let physics see
  // the walker outside first.
  walker->transform()->SetPosition({0, 1, 0});
  rig.tw.StepFrames(3);
  EXPECT_FALSE(rig.timer->running);

  GameObject* car = BuildTestCar(nullptr);
  car->transform()->SetPosition({0, 0.2f, -20});
  rig.tw.StepFrames(2);
  // The same jump as the walker's, so what differs is the object and not the way it enters.
  car->transform()->SetPosition({0, 0.2f, 0});
  rig.tw.StepFrames(3);
  EXPECT_TRUE(rig.timer->running);
  EXPECT_EQ(rig.timer->nextCheckpoint, 1);
}

}  // namespace
}  // namespace tv
