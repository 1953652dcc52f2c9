#pragma once
#include <limits>
#include <type_traits>

namespace tv {

namespace detail {
// Mixed argument kinds (a float and an int literal, a double) go to the float form, as the
// game's code expects `Mathf::Clamp(speed, 0, 100)` to read.
template <class... A>
concept MixedNumbers = (std::is_arithmetic_v<A> && ...) &&
                       !((std::is_same_v<A, float> && ...) || (std::is_same_v<A, int> && ...));
}  // namespace detail

// Scalar helpers with the game engine's usual meanings. Angles in degrees unless noted.
struct Mathf {
  static constexpr float PI = 3.14159265358979323846f;
  static constexpr float Deg2Rad = PI / 180.0f;
  static constexpr float Rad2Deg = 180.0f / PI;
  // The smallest positive float, as the engine defines it (not the machine epsilon).
  static constexpr float Epsilon = std::numeric_limits<float>::denorm_min();
  static constexpr float Infinity = std::numeric_limits<float>::infinity();
  static constexpr float NegativeInfinity = -std::numeric_limits<float>::infinity();

  static float Clamp(float value, float min, float max);
  static int Clamp(int value, int min, int max);
  template <class A, class B, class C>
  requires detail::MixedNumbers<A, B, C>
  static float Clamp(A value, B min, C max) {
    return Clamp(static_cast<float>(value), static_cast<float>(min), static_cast<float>(max));
  }
  static float Clamp01(float value);

  static float Lerp(float a, float b, float t);  // t clamped to 0..1
  static float LerpUnclamped(float a, float b, float t);
  static float InverseLerp(float a, float b, float value);  // 0..1; 0 when a == b
  static float LerpAngle(float a, float b, float t);        // the short way round
  static float MoveTowards(float current, float target, float maxDelta);
  static float MoveTowardsAngle(float current, float target, float maxDelta);
  static float SmoothStep(float from, float to, float t);
  // Critically damped spring towards target; deltaTime < 0 means Time::deltaTime.
  static float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                          float maxSpeed = Infinity, float deltaTime = -1.0f);

  static float Repeat(float t, float length);            // 0..length, also for negative t
  static float PingPong(float t, float length);          // 0..length..0
  static float DeltaAngle(float current, float target);  // -180..180

  static bool Approximately(float a, float b);
  static float Sign(float f);  // 1 for zero, as the engine does

  static float Abs(float f);
  static int Abs(int v);
  template <class A>
  requires detail::MixedNumbers<A>
  static float Abs(A v) { return Abs(static_cast<float>(v)); }
  static float Min(float a, float b);
  static int Min(int a, int b);
  template <class A, class B>
  requires detail::MixedNumbers<A, B>
  static float Min(A a, B b) { return Min(static_cast<float>(a), static_cast<float>(b)); }
  static float Max(float a, float b);
  static int Max(int a, int b);
  template <class A, class B>
  requires detail::MixedNumbers<A, B>
  static float Max(A a, B b) { return Max(static_cast<float>(a), static_cast<float>(b)); }

  static float Round(float f);  // to nearest, halves to even
  static int RoundToInt(float f);
  static float Floor(float f);
  static float Ceil(float f);
  static int FloorToInt(float f);
  static int CeilToInt(float f);

  static float Sqrt(float f);
  static float Pow(float f, float p);
  static float Exp(float f);
  static float Log(float f);
  static float Log10(float f);
  // Radians.
  static float Sin(float f);
  static float Cos(float f);
  static float Tan(float f);
  static float Asin(float f);
  static float Acos(float f);
  static float Atan(float f);
  static float Atan2(float y, float x);

  // sRGB transfer, not clamped: values above 1 (HDR emission colours) keep growing.
  static float LinearToGammaSpace(float value);
  static float GammaToLinearSpace(float value);
};

}  // namespace tv
