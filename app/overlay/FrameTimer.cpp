/*
 * Measures where a frame's time goes, using services that run inside the world's phases and calls
 * made around drawing. The services write to file-level variables, which all worlds and FrameTimer
 * objects share. EndFrame reads them, so it must follow the frame's last RenderEnded.
 */
#include "app/overlay/FrameTimer.h"

#include <algorithm>
#include <chrono>

#include "engine/core/World.h"

namespace tv {
namespace {

// A steady clock does not jump when the system time is changed; only differences between readings
// matter.
double Now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double g_physics = 0;
double g_physicsStart = 0;
double g_frameStart = 0;
struct FrameTimerStart : WorldService {
  static constexpr FramePhase kPhase = FramePhase::Input;
  static constexpr int kOrder = -1000;
  void Run(FramePhase) override {
    g_frameStart = Now();
    g_physics = 0;
  }
};
struct PhysicsTimerStart : WorldService {
  static constexpr FramePhase kPhase = FramePhase::FixedStep;
  static constexpr int kOrder = -1;
  void Run(FramePhase) override { g_physicsStart = Now(); }
};
struct PhysicsTimerEnd : WorldService {
  static constexpr FramePhase kPhase = FramePhase::FixedStep;
  static constexpr int kOrder = 1;
  // Adds up, so several fixed steps in one frame all count and a frame without any reads 0.
  void Run(FramePhase) override { g_physics += Now() - g_physicsStart; }
};

}  // namespace

void FrameTimer::Install(World& w) {
  if (w.FindService<FrameTimerStart>()) return;
  w.Service<FrameTimerStart>();
  w.Service<PhysicsTimerStart>();
  w.Service<PhysicsTimerEnd>();
}

void FrameTimer::RenderBegan() { renderStart_ = Now(); }
void FrameTimer::RenderEnded() { renderSum_ += Now() - renderStart_; }

void FrameTimer::EndFrame() {
  const double total = g_frameStart > 0 ? Now() - g_frameStart : 0;
  physics_ = g_physics;
  render_ = renderSum_;
  // Update is what remains: 16 ms in total with 3 of physics and 5 of render leaves 8. The clamp
  // gives 0 when no input phase has run yet and total is 0.
  update_ = std::max(0.0, total - physics_ - render_);
  renderSum_ = 0;
}

}  // namespace tv
