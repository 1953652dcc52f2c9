#pragma once
#include <cstdint>

namespace tv {

// Monotonic seconds for frame timing and a wall clock in local time, as 100 ns ticks from
// 0001-01-01 00:00:00 (the form the game stores dates in).
class Clock {
 public:
  virtual ~Clock() = default;
  virtual double MonotonicSeconds() = 0;
  virtual int64_t LocalWallTicks() = 0;
};

class RealClock final : public Clock {
 public:
  double MonotonicSeconds() override;
  int64_t LocalWallTicks() override;
};

// Tests and headless runs: time moves only when told. The wall clock can also jump.
class ManualClock final : public Clock {
 public:
  ManualClock();
  double MonotonicSeconds() override { return mono_; }
  int64_t LocalWallTicks() override { return wall_; }
  void Advance(double seconds);  // both clocks
  // Steps that are not finite or would leave year 1..9999 are refused (one error line; the
  // clock keeps its time).
  void SetWallTicks(int64_t ticks);
  void AdvanceWall(double seconds);  // wall clock only (a day later, set back)

 private:
  double mono_ = 0;
  int64_t wall_ = 0;
};

inline constexpr int64_t kTicksPerSecond = 10'000'000;

}  // namespace tv
