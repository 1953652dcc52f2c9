#include "engine/time/Clock.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>

#include <fmt/format.h>

#include "engine/io/Debug.h"
#include "engine/time/DateTime.h"

namespace tv {
namespace {
// Ticks from 0001-01-01 to 1970-01-01.
constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;

int64_t SecondsToTicks(double s) {
  return static_cast<int64_t>(std::llround(s * static_cast<double>(kTicksPerSecond)));
}
}  // namespace

double RealClock::MonotonicSeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

int64_t RealClock::LocalWallTicks() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const int64_t utcTicks = duration_cast<nanoseconds>(now.time_since_epoch()).count() / 100;
  const std::time_t t = system_clock::to_time_t(now);
  std::tm tm{};
  localtime_r(&t, &tm);
  return kUnixEpochTicks + utcTicks + static_cast<int64_t>(tm.tm_gmtoff) * kTicksPerSecond;
}

// A fixed, ordinary date: midday, far from month and year ends, so tests that move a few days
// see no surprises unless they ask for them.
ManualClock::ManualClock() : wall_(DateTime::FromDate(2026, 1, 1, 12, 0, 0).ticks) {}

namespace {
// Whether the wall clock may move by `seconds` from `wall`: a finite step that stays within
// year 1..9999, so the tick sum can neither overflow nor leave the range dates are kept in.
bool WallStepFits(int64_t wall, double seconds) {
  if (!std::isfinite(seconds)) return false;
  const double target = static_cast<double>(wall) + seconds * static_cast<double>(kTicksPerSecond);
  return target >= 0 && target <= static_cast<double>(DateTime::kMaxTicks);
}
}  // namespace

void ManualClock::Advance(double seconds) {
  if (!(seconds >= 0)) {
    Debug::LogError("ManualClock::Advance: time only moves forward; use AdvanceWall to set back");
    return;
  }
  if (!std::isfinite(seconds) || !WallStepFits(wall_, seconds)) {
    Debug::LogError(fmt::format(
        "ManualClock::Advance: {} s would take the clock past year 9999; keeping the time",
        seconds));
    return;
  }
  mono_ += seconds;
  wall_ = std::clamp<int64_t>(wall_ + SecondsToTicks(seconds), 0, DateTime::kMaxTicks);
}

void ManualClock::AdvanceWall(double seconds) {
  if (!WallStepFits(wall_, seconds)) {
    Debug::LogError(fmt::format(
        "ManualClock::AdvanceWall: {} s would take the date outside year 1..9999; keeping it",
        seconds));
    return;
  }
  wall_ = std::clamp<int64_t>(wall_ + SecondsToTicks(seconds), 0, DateTime::kMaxTicks);
}

void ManualClock::SetWallTicks(int64_t ticks) {
  if (ticks < 0 || ticks > DateTime::kMaxTicks) {
    Debug::LogError(fmt::format(
        "ManualClock::SetWallTicks: {} is outside year 1..9999; keeping the date", ticks));
    return;
  }
  wall_ = ticks;
}

}  // namespace tv
