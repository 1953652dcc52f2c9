#pragma once

namespace tv {

// The engine's clock values for the current frame. timeScale is global, shared state.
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

  static void Reset();
};

}  // namespace tv
