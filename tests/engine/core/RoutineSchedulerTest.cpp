/*
 * Drives a RoutineScheduler by hand to check when routines advance, stop and are refused, with the
 * probe's step counter showing how far a body got. Clock and scheduler move separately: Frame()
 * steps the clock first, then lets the scheduler resume what is due.
 */
#include "engine/core/RoutineScheduler.h"

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/time/Time.h"
#include "tests/testkit/TestWorld.h"

namespace tv {
namespace {

class RoutineProbe : public MonoBehaviour {
  TV_CLASS(RoutineProbe, MonoBehaviour)
 public:
  static void Reflect(Reflector<RoutineProbe>&) {}
  RoutineScheduler* sched = nullptr;
  Coroutine self;
  int steps = 0;
  Routine Steps() {
    ++steps;
    co_await NextFrame{};
    ++steps;
    co_await NextFrame{};
    ++steps;
  }
  // Stops itself between two suspensions: the rest never runs.
  Routine StopsItself() {
    ++steps;
    co_await NextFrame{};
    // Stop() does not cut the body off here. The increment below still runs and the routine ends
    // at the next wait, so steps reaches 2 but not 3.
    sched->Stop(self);
    ++steps;
    co_await NextFrame{};
    ++steps;
  }
};

struct SchedulerFixture : ::testing::Test {
  test::TestWorld tw;
  RoutineScheduler s;
  RoutineProbe* p = nullptr;
  void SetUp() override {
    p = GameObject::Create("probe")->AddComponent<RoutineProbe>();
    p->sched = &s;
  }
  // One frame of the world's clock, then the scheduler's pass.
  void Frame() {
    tw.StepFrames(1);
    s.Resume();
  }
};

TEST_F(SchedulerFixture, a_routine_runs_at_once_to_its_first_wait_then_once_per_pass) {
  EXPECT_TRUE(s.Start(p, p->Steps()));
  EXPECT_EQ(p->steps, 1);
  s.Resume();  // the same frame: the next frame has not come
  EXPECT_EQ(p->steps, 1);
  Frame();
  EXPECT_EQ(p->steps, 2);
  Frame();
  EXPECT_EQ(p->steps, 3);
  EXPECT_EQ(s.size(), 0u);
}

TEST_F(SchedulerFixture, stopping_from_inside_ends_the_routine_at_its_next_wait) {
  // Start() runs the body to its first wait before it returns the handle, so self is not yet set
  // during that first stretch. The wait ahead of Stop(self) is what makes the handle usable there.
  p->self = s.Start(p, p->StopsItself());
  Frame();
  EXPECT_EQ(p->steps, 2);
  Frame();
  EXPECT_EQ(p->steps, 2);
  EXPECT_EQ(s.size(), 0u);
}

TEST_F(SchedulerFixture,
       deactivating_the_object_stops_its_routines_and_an_inactive_one_starts_none) {
  s.Start(p, p->Steps());
  // Called directly while the object is still active, which tests StopOf() apart from SetActive().
  s.StopOf(p->gameObject);
  Frame();
  EXPECT_EQ(p->steps, 1);
  EXPECT_EQ(s.size(), 0u);

  p->gameObject->SetActive(false);
  EXPECT_FALSE(s.Start(p, p->Steps()));
  EXPECT_TRUE(tw.logs().Contains("game object 'probe' is inactive"));
  EXPECT_EQ(p->steps, 1);
}

}  // namespace
}  // namespace tv
