#pragma once

namespace tv {

// One world's clock values.
struct TimeState {
  float timeScale = 1.0f;
  float deltaTime = 0.0f;
  float unscaledDeltaTime = 0.0f;
  float fixedDeltaTime = 0.02f;
  double time = 0.0;
  double unscaledTime = 0.0;
  double realtimeSinceStartup = 0.0;
  long long frameCount = 0;
  float maximumDeltaTime = 1.0f / 3.0f;
};

// The current world's clock values for this frame (timeScale is shared by everything in that
// world). The values belong to the world: a world made while another is current puts the other's
// values aside and hands them back when it ends. With no world, they read the start values.
struct Time {
  static inline float timeScale = 1.0f;
  static inline float deltaTime = 0.0f;
  static inline float unscaledDeltaTime = 0.0f;
  static inline float fixedDeltaTime = 0.02f;
  static inline double time = 0.0;
  static inline double unscaledTime = 0.0;
  static inline double realtimeSinceStartup = 0.0;
  static inline long long frameCount = 0;
  static inline float maximumDeltaTime = 1.0f / 3.0f;

  // For the world: take the values out, put a world's values in.
  static TimeState Capture();
  static void Install(const TimeState& s);
  static void Reset() { Install(TimeState{}); }
};

}  // namespace tv
