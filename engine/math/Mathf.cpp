/*
 * Scalar maths for game code: clamping, interpolation, wrapping, rounding and colour transfer.
 * Results depend on the arguments alone, except that SmoothDamp falls back to the global frame
 * time and keeps its speed in the caller's variable between calls. The angle helpers rest on
 * DeltaAngle, which rests on Repeat, so a change to Repeat's range reaches them too.
 */
#include "engine/math/Mathf.h"

#include <algorithm>
#include <cmath>

#include "engine/time/Time.h"

namespace tv {
namespace {
// Independent of the floating-point rounding mode, so results never depend on who set it.
double RoundHalfEven(double x) {
  double r = std::round(x);  // halves away from zero
  // An exact half is rounded at half size and doubled, which lands on the even neighbour: 2.5
  // gives round(1.25) * 2 = 2, and 3.5 gives round(1.75) * 2 = 4.
  if (std::fabs(x - std::trunc(x)) == 0.5) r = 2.0 * std::round(x / 2.0);
  return r;
}

// Casting a double outside the int range is undefined in C++, so the ends are pinned first and NaN
// becomes 0.
int SaturatingInt(double x) {
  if (std::isnan(x)) return 0;
  if (x >= 2147483647.0) return std::numeric_limits<int>::max();
  if (x <= -2147483648.0) return std::numeric_limits<int>::min();
  return static_cast<int>(x);
}
}  // namespace

// NaN fails both comparisons and comes back unchanged.
float Mathf::Clamp(float value, float min, float max) {
  if (value < min) return min;
  if (value > max) return max;
  return value;
}
int Mathf::Clamp(int value, int min, int max) {
  if (value < min) return min;
  if (value > max) return max;
  return value;
}
float Mathf::Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

float Mathf::Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
float Mathf::LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// Also works with a above b: InverseLerp(10, 0, 7.5) is -2.5 / -10 = 0.25. The equality test
// avoids 0 / 0.
float Mathf::InverseLerp(float a, float b, float value) {
  if (a == b) return 0.0f;
  return Clamp01((value - a) / (b - a));
}
// The result is not wrapped: halfway from 350 to 10 is 350 + 20 * 0.5 = 360.
float Mathf::LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

float Mathf::MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + Sign(target - current) * maxDelta;
}
// Aims at current + delta rather than at target, so 350 towards 10 by 5 gives 355 instead of
// turning back through 180.
float Mathf::MoveTowardsAngle(float current, float target, float maxDelta) {
  float delta = DeltaAngle(current, target);
  if (-maxDelta < delta && delta < maxDelta) return target;
  return MoveTowards(current, current + delta, maxDelta);
}
float Mathf::SmoothStep(float from, float to, float t) {
  t = Clamp01(t);
  // 3t² - 2t³ has zero slope at both ends; t = 0.25 becomes 0.15625.
  t = -2.0f * t * t * t + 3.0f * t * t;
  return to * t + from * (1.0f - t);
}

float Mathf::SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                        float maxSpeed, float deltaTime) {
  if (deltaTime < 0.0f) deltaTime = Time::deltaTime;
  if (deltaTime <= 0.0f) return current;  // paused: nothing moves, velocity kept
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float originalTo = target;
  // Limiting the distance the spring sees is what limits its speed; the default infinite maxSpeed
  // leaves it whole.
  const float maxChange = maxSpeed * smoothTime;
  const float change = Clamp(current - target, -maxChange, maxChange);
  target = current - change;
  const float temp = (currentVelocity + omega * change) * deltaTime;
  currentVelocity = (currentVelocity - omega * temp) * exp;
  float output = target + (change + temp) * exp;
  // Never overshoot the target.
  if ((originalTo - current > 0.0f) == (output > originalTo)) {
    output = originalTo;
    // output now equals originalTo, so the velocity becomes 0 and the spring rests on its target.
    currentVelocity = (output - originalTo) / deltaTime;
  }
  return output;
}

float Mathf::Repeat(float t, float length) {
  if (length == 0.0f) return 0.0f;
  // floor rounds downwards, so -30 over 360 gives -30 + 360 = 330. The clamp absorbs rounding
  // errors at the ends.
  return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}
float Mathf::PingPong(float t, float length) {
  t = Repeat(t, length * 2.0f);
  // With length 3, t = 4 folds back to 3 - |4 - 3| = 2.
  return length - std::fabs(t - length);
}
float Mathf::DeltaAngle(float current, float target) {
  float delta = Repeat(target - current, 360.0f);
  // From 10 to 350 the wrapped difference 340 becomes -20; exactly 180 stays positive.
  if (delta > 180.0f) delta -= 360.0f;
  return delta;
}

bool Mathf::Approximately(float a, float b) {
  // The tolerance grows with the larger value; the Epsilon term lets two zeros pass the strict
  // comparison.
  return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8);
}
float Mathf::Sign(float f) { return f >= 0.0f ? 1.0f : -1.0f; }

float Mathf::Abs(float f) { return std::fabs(f); }
// The smallest int has no positive counterpart and negating it would overflow, so it is returned
// still negative.
int Mathf::Abs(int v) { return v == std::numeric_limits<int>::min() ? v : (v < 0 ? -v : v); }
float Mathf::Min(float a, float b) { return a < b ? a : b; }
int Mathf::Min(int a, int b) { return a < b ? a : b; }
float Mathf::Max(float a, float b) { return a > b ? a : b; }
int Mathf::Max(int a, int b) { return a > b ? a : b; }

float Mathf::Round(float f) { return static_cast<float>(RoundHalfEven(f)); }
int Mathf::RoundToInt(float f) { return SaturatingInt(RoundHalfEven(f)); }
float Mathf::Floor(float f) { return std::floor(f); }
float Mathf::Ceil(float f) { return std::ceil(f); }
int Mathf::FloorToInt(float f) { return SaturatingInt(std::floor(static_cast<double>(f))); }
int Mathf::CeilToInt(float f) { return SaturatingInt(std::ceil(static_cast<double>(f))); }

float Mathf::Sqrt(float f) { return std::sqrt(f); }
float Mathf::Pow(float f, float p) { return std::pow(f, p); }
float Mathf::Exp(float f) { return std::exp(f); }
float Mathf::Log(float f) { return std::log(f); }
float Mathf::Log10(float f) { return std::log10(f); }
float Mathf::Sin(float f) { return std::sin(f); }
float Mathf::Cos(float f) { return std::cos(f); }
float Mathf::Tan(float f) { return std::tan(f); }
float Mathf::Asin(float f) { return std::asin(f); }
float Mathf::Acos(float f) { return std::acos(f); }
float Mathf::Atan(float f) { return std::atan(f); }
float Mathf::Atan2(float y, float x) { return std::atan2(y, x); }

float Mathf::LinearToGammaSpace(float value) {
  // Negative values take this straight segment too, so pow gets no negative base.
  if (value <= 0.0031308f) return 12.92f * value;
  return 1.055f * std::pow(value, 1.0f / 2.4f) - 0.055f;
}
float Mathf::GammaToLinearSpace(float value) {
  if (value <= 0.04045f) return value / 12.92f;
  return std::pow((value + 0.055f) / 1.055f, 2.4f);
}

}  // namespace tv
