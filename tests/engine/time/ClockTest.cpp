/*
 * Checks the two clocks, DateTime::Now and the reset of the global Time values. A clock carries
 * two separate times: wall ticks, which may jump either way, and monotonic seconds, which only
 * grow. Advance moves both, while AdvanceWall and SetWallTicks touch the wall time alone. A step
 * that would leave the calendar is logged and changes neither.
 */
#include "engine/time/Clock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ctime>

#include "engine/core/World.h"
#include "engine/time/DateTime.h"
#include "engine/time/Time.h"
#include "tests/testkit/TestWorld.h"

namespace tv {
namespace {

TEST(ManualClockTest, starts_at_a_fixed_date_and_advances_on_request) {
  ManualClock c;
  EXPECT_EQ(DateTime{c.LocalWallTicks()}.ToString(), "2026-01-01 12:00:00");
  EXPECT_EQ(c.MonotonicSeconds(), 0.0);

  c.Advance(1.5);
  EXPECT_EQ(c.MonotonicSeconds(), 1.5);
  // A tick is 100 ns, so 1.5 s is 15,000,000 ticks.
  EXPECT_EQ(DateTime{c.LocalWallTicks()}.ticks - DateTime::FromDate(2026, 1, 1, 12).ticks,
            15'000'000);

  c.AdvanceWall(86400);  // a day later, no frame time passes
  EXPECT_EQ(c.MonotonicSeconds(), 1.5);
  EXPECT_EQ(DateTime{c.LocalWallTicks()}.Day(), 2);

  // From 2026-01-02 12:00:01.5, three days back is 2025-12-30 12:00:01.5; the text drops the half
  // second.
  c.AdvanceWall(-3 * 86400.0);  // the player sets the clock back
  EXPECT_EQ(DateTime{c.LocalWallTicks()}.ToString(), "2025-12-30 12:00:01");
}

TEST(ManualClockTest, monotonic_time_never_goes_back) {
  ManualClock c;
  c.Advance(2);
  c.Advance(-1);
  EXPECT_EQ(c.MonotonicSeconds(), 2.0);
}

TEST(ManualClockTest, steps_that_would_leave_the_calendar_are_refused_and_the_time_kept) {
  test::LogCapture logs;
  ManualClock c;
  const int64_t start = c.LocalWallTicks();
  // A script's "clock +1e9" many times over: a signed overflow before this was checked.
  for (int i = 0; i < 900; ++i) c.AdvanceWall(1e9);
  EXPECT_LE(c.LocalWallTicks(), DateTime::kMaxTicks);
  EXPECT_GT(c.LocalWallTicks(), start);
  const int64_t reached = c.LocalWallTicks();
  // How many of the 900 steps are refused is not pinned. The count is kept as a base, so that the
  // calls below can be counted exactly.
  const int refusedSoFar = logs.ErrorCount();
  EXPECT_GE(refusedSoFar, 1);
  for (double bad : {std::nan(""), HUGE_VAL, -HUGE_VAL, 1e300, -1e300}) {
    c.AdvanceWall(bad);
    c.Advance(bad);
    EXPECT_EQ(c.LocalWallTicks(), reached);
  }
  EXPECT_EQ(c.MonotonicSeconds(), 0.0);
  c.SetWallTicks(-1);
  c.SetWallTicks(DateTime::kMaxTicks + 1);
  EXPECT_EQ(c.LocalWallTicks(), reached);
  // Five bad values go to two calls each, which gives 10 errors; the two out-of-range SetWallTicks
  // calls give 2 more.
  EXPECT_EQ(logs.ErrorCount(), refusedSoFar + 10 + 2);
}

TEST(RealClockTest, wall_clock_is_local_time) {
  RealClock c;
  const DateTime now{c.LocalWallTicks()};
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  const DateTime expected = DateTime::FromDate(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                                               tm.tm_hour, tm.tm_min, tm.tm_sec);
  // The two clocks are read one after the other, so a small gap is allowed.
  EXPECT_LT(std::abs((now - expected).TotalSeconds()), 5.0);
  const double a = c.MonotonicSeconds(), b = c.MonotonicSeconds();
  EXPECT_LE(a, b);
}

TEST(DateTimeNowTest, reads_the_world_clock_when_a_world_runs) {
  test::TestWorld tw;
  tw.AdvanceWall(3600);
  EXPECT_EQ(DateTime::Now().ToString(), "2026-01-01 13:00:00");
}

TEST(TimeResetTest, reset_restores_defaults) {
  // These are statics shared by the whole process. The four are moved off their defaults first, to
  // show that Reset puts them back.
  Time::timeScale = 0;
  Time::fixedDeltaTime = 0.5f;
  Time::frameCount = 9;
  Time::time = 3;
  Time::Reset();
  EXPECT_EQ(Time::timeScale, 1.0f);
  EXPECT_EQ(Time::fixedDeltaTime, 0.02f);
  EXPECT_EQ(Time::frameCount, 0);
  EXPECT_EQ(Time::time, 0.0);
  EXPECT_FLOAT_EQ(Time::maximumDeltaTime, 1.0f / 3.0f);
}

}  // namespace
}  // namespace tv
