#include "app/overlay/FrameTimer.h"

#include <algorithm>
#include <chrono>

#include "engine/core/World.h"

namespace tv {
namespace {

double Now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double g_physics = 0;
double g_physicsStart = 0;
struct PhysicsTimerStart : WorldService {
  static constexpr FramePhase kPhase = FramePhase::FixedStep;
  static constexpr int kOrder = -1;
  void Run(FramePhase) override { g_physicsStart = Now(); }
};
struct PhysicsTimerEnd : WorldService {
  static constexpr FramePhase kPhase = FramePhase::FixedStep;
  static constexpr int kOrder = 1;
  void Run(FramePhase) override { g_physics += Now() - g_physicsStart; }
};

}  // namespace

void FrameTimer::BeginFrame() {
  World& w = World::Current();
  if (!w.FindService<PhysicsTimerStart>()) {
    w.Service<PhysicsTimerStart>();
    w.Service<PhysicsTimerEnd>();
  }
  g_physics = 0;
  renderSum_ = 0;
  start_ = Now();
}

void FrameTimer::RenderBegan() { renderStart_ = Now(); }
void FrameTimer::RenderEnded() { renderSum_ += Now() - renderStart_; }

void FrameTimer::EndFrame() {
  const double total = Now() - start_;
  physics_ = g_physics;
  render_ = renderSum_;
  update_ = std::max(0.0, total - physics_ - render_);
}

}  // namespace tv
