/*
 * Checks the order in which world services and component callbacks run within a frame, and how the
 * static Time values pass between worlds that are alive together. The recording services and the
 * probe append to one global list, which the order test clears just before the frame it measures.
 * The nesting tests change Time while one world is current and check what the world beneath gets
 * back when that one ends.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/time/Time.h"
#include "tests/testkit/TestWorld.h"

namespace tv {
namespace {

std::vector<std::string> g_calls;

// Each pair of phase and order makes a distinct type, and so a separate service. An entry reads as
// phase name, slash, order, so EndLate writes "EndOfFrame/100".
template <FramePhase P, int Order>
struct Recorder : WorldService {
  static constexpr FramePhase kPhase = P;
  static constexpr int kOrder = Order;
  void Run(FramePhase p) override {
    g_calls.push_back(std::string(FramePhaseName(p)) + "/" + std::to_string(Order));
  }
};
using InputSvc = Recorder<FramePhase::Input, 0>;
using FixedSvc = Recorder<FramePhase::FixedStep, 0>;
using RenderSvc = Recorder<FramePhase::Render, 0>;
using EndEarly = Recorder<FramePhase::EndOfFrame, 0>;
using EndLate = Recorder<FramePhase::EndOfFrame, 100>;

class PhaseProbe : public MonoBehaviour {
  TV_CLASS(PhaseProbe, MonoBehaviour)
 public:
  static void Reflect(Reflector<PhaseProbe>&) {}
  void Update() override { g_calls.push_back("Update"); }
  void FixedUpdate() override { g_calls.push_back("FixedUpdate"); }
  void LateUpdate() override { g_calls.push_back("LateUpdate"); }
};

TEST(FramePhases, services_run_in_their_phase_order_whatever_order_they_were_first_used_in) {
  const std::vector<std::string> expected = {"Input/0",      "FixedUpdate",   "FixedStep/0",
                                             "Update",       "LateUpdate",    "Render/0",
                                             "EndOfFrame/0", "EndOfFrame/100"};
  // Every order of first use among the five gives the same frame.
  std::vector<int> order = {0, 1, 2, 3, 4};
  // next_permutation stops after the last sorted arrangement, so the list must start ascending to
  // cover all 120 orders. Each pass needs a fresh world, because a service counts as first used
  // once per world.
  do {
    test::TestWorld tw;
    GameObject::Create("probe")->AddComponent<PhaseProbe>();
    World& w = tw.world();
    for (int i : order) {
      switch (i) {
        case 0:
          w.Service<EndLate>();
          break;
        case 1:
          w.Service<EndEarly>();
          break;
        case 2:
          w.Service<RenderSvc>();
          break;
        case 3:
          w.Service<FixedSvc>();
          break;
        case 4:
          w.Service<InputSvc>();
          break;
      }
    }
    tw.StepFrames(1);  // Start runs; the first frame's fixed step comes with it
    // Drops the warm-up frame, so the comparison sees one frame without Start's effects.
    g_calls.clear();
    tw.StepFrames(1, 0.02f);  // exactly one fixed step
    EXPECT_EQ(g_calls, expected);
  } while (std::next_permutation(order.begin(), order.end()));
}

// Claims the same phase and order as EndEarly but is a different type, which is what makes it a
// clash rather than a repeated use.
struct SamePlace : WorldService {
  static constexpr FramePhase kPhase = FramePhase::EndOfFrame;
  static constexpr int kOrder = 0;
};

TEST(FramePhases, two_services_claiming_one_place_are_a_logged_error) {
  test::TestWorld tw;
  tw.world().Service<EndEarly>();
  tw.world().Service<EndEarly>();  // the same service again: no error
  EXPECT_EQ(tw.logs().ErrorCount(), 0);
  tw.world().Service<SamePlace>();
  EXPECT_TRUE(tw.logs().Contains("Two world services share place 0 of phase EndOfFrame"));
}

TEST(FramePhases, a_world_made_over_another_leaves_the_first_ones_time_alone) {
  test::TestWorld tw;
  tw.StepFrames(30);
  // A scale other than the default of 1 lets the last checks tell a restored value from a reset
  // one.
  Time::timeScale = 0.5f;
  tw.StepFrames(30);
  const double time = Time::time;
  const long long frames = Time::frameCount;
  {
    ManualClock clock;
    World inner(&clock);
    EXPECT_EQ(Time::frameCount, 0);
    EXPECT_EQ(Time::timeScale, 1.0f);
    Time::timeScale = 3.0f;
    clock.Advance(0.1);
    inner.Frame();
    EXPECT_EQ(Time::frameCount, 1);
    tw.world().Frame();  // not the current world: skipped, with an error
    EXPECT_TRUE(tw.logs().Contains("not the current one"));
  }
  // Compared exactly: the values are handed back as they were, with nothing added by the inner
  // world's frame or by the skipped outer one.
  EXPECT_EQ(Time::time, time);
  EXPECT_EQ(Time::frameCount, frames);
  EXPECT_EQ(Time::timeScale, 0.5f);
  tw.StepFrames(1);
  EXPECT_EQ(Time::frameCount, frames + 1);
}

TEST(FramePhases, a_middle_world_ending_first_still_hands_the_time_back_to_the_bottom_one) {
  test::TestWorld tw;
  Time::timeScale = 0.5f;
  World* bottom = &tw.world();
  ManualClock clock;
  auto middle = std::make_unique<World>(&clock);
  Time::timeScale = 2.0f;
  auto top = std::make_unique<World>(&clock);
  // Ending a world that is not current must leave the top one current. When the top then ends, its
  // neighbour below is already gone, so the bottom world's 0.5 must come back, not the middle's
  // 2.0.
  middle.reset();
  EXPECT_EQ(World::TryCurrent(), top.get());
  top.reset();
  EXPECT_EQ(World::TryCurrent(), bottom);
  EXPECT_EQ(Time::timeScale, 0.5f);
}

}  // namespace
}  // namespace tv
