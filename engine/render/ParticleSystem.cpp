/*
 * Keeps the timing of a particle effect without simulating single particles. Play, Stop, Pause and
 * Clear only change flags and counters; Advance, reached from Update or Simulate, moves the
 * clocks. A run ends in Finish, either when emission has ended and the newest particle has run
 * out, or straight away on a clearing stop. The flags work together: playing_ stays set while the
 * last particles die, after emitting_ has already dropped.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/time/Time.h"

namespace tv {

void ParticleSystem::Reflect(Reflector<ParticleSystem>& r) {
  r.Property(
      "main.duration", [](ParticleSystem* p) { return p->main.duration; },
      [](ParticleSystem* p, float v) { p->main.duration = v; });
  r.Property(
      "main.loop", [](ParticleSystem* p) { return p->main.loop; },
      [](ParticleSystem* p, bool v) { p->main.loop = v; });
  r.Property(
      "main.startColor", [](ParticleSystem* p) { return p->main.startColor; },
      [](ParticleSystem* p, Color v) { p->main.startColor = v; });
  r.Property(
      "main.startLifetime", [](ParticleSystem* p) { return p->main.startLifetime; },
      [](ParticleSystem* p, float v) { p->main.startLifetime = v; });
  r.Property(
      "main.playOnAwake", [](ParticleSystem* p) { return p->main.playOnAwake; },
      [](ParticleSystem* p, bool v) { p->main.playOnAwake = v; });
  r.Property(
      "main.simulationSpeed", [](ParticleSystem* p) { return p->main.simulationSpeed; },
      [](ParticleSystem* p, float v) { p->main.simulationSpeed = v; });
  r.Property(
      "emission.enabled", [](ParticleSystem* p) { return p->emission.enabled; },
      [](ParticleSystem* p, bool v) { p->emission.enabled = v; });
  r.Property(
      "emission.rateOverTime", [](ParticleSystem* p) { return p->emission.rateOverTime; },
      [](ParticleSystem* p, float v) { p->emission.rateOverTime = v; });
  // These have a getter and no setter, so the play state changes through the operations below.
  r.Property("isPlaying", &ParticleSystem::isPlaying);
  r.Property("isEmitting", &ParticleSystem::isEmitting);
  r.Property("isStopped", &ParticleSystem::isStopped);
  r.Property("isPaused", &ParticleSystem::isPaused);
  r.Property("time", &ParticleSystem::time);
  r.Property("particleCount", &ParticleSystem::particleCount);
  // The cast picks the overload without arguments, which also reaches the children.
  r.Op("Play", static_cast<void (ParticleSystem::*)()>(&ParticleSystem::Play));
  r.Op("Stop", static_cast<void (ParticleSystem::*)()>(&ParticleSystem::Stop));
  r.Op("Pause", static_cast<void (ParticleSystem::*)()>(&ParticleSystem::Pause));
  r.Op("Clear", static_cast<void (ParticleSystem::*)()>(&ParticleSystem::Clear));
  TV_OP(r, Simulate);
}

template <class F>
void ParticleSystem::ForSelfAndChildren(bool withChildren, F&& f) {
  if (!withChildren) {
    f(this);
    return;
  }
  for (ParticleSystem* p : gameObject->GetComponentsInChildren<ParticleSystem>(true)) f(p);
}

// A paused system resumes exactly where it was. One that has stopped emitting but still has live
// particles restarts its cycle clock yet keeps emittedFor_, so those particles still count. One
// that is already emitting is left unchanged.
void ParticleSystem::Play(bool withChildren) {
  ForSelfAndChildren(withChildren, [](ParticleSystem* p) {
    if (p->paused_) {
      p->paused_ = false;
      return;
    }
    if (!p->playing_) p->emittedFor_ = 0.0f;
    if (!p->playing_ || !p->emitting_) p->time_ = 0.0f;
    p->playing_ = true;
    p->emitting_ = true;
  });
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
  ForSelfAndChildren(withChildren, [behavior](ParticleSystem* p) {
    p->emitting_ = false;
    // Dropping the pause lets Update count down the remaining particles; otherwise the run would
    // never end.
    p->paused_ = false;
    if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) {
      p->aliveFor_ = 0.0f;
      p->emittedFor_ = 0.0f;
      // The guard keeps the stop action from running for a system that was already stopped.
      if (p->playing_) p->Finish();
    }
  });
}

void ParticleSystem::Pause(bool withChildren) {
  ForSelfAndChildren(withChildren, [](ParticleSystem* p) {
    if (p->playing_) p->paused_ = true;
  });
}

// The play state is untouched: an emitting system fills up again, while one that is only dying out
// finishes on its next Advance.
void ParticleSystem::Clear(bool withChildren) {
  ForSelfAndChildren(withChildren, [](ParticleSystem* p) {
    p->aliveFor_ = 0.0f;
    p->emittedFor_ = 0.0f;
  });
}

// Steps this system alone, even while it is paused, and does not apply simulationSpeed to the
// given seconds.
void ParticleSystem::Simulate(float seconds) {
  if (!playing_) Play(false);
  Advance(seconds);
}

int ParticleSystem::particleCount() const {
  if (!playing_ || !emission.enabled) return aliveFor_ > 0 && emittedFor_ > 0 ? 1 : 0;
  // At rate 10 and 0.25 s of emission this is ceil(2.5) = 3; with a 5 s lifetime it levels off at
  // 50.
  const int n = static_cast<int>(std::ceil(emission.rateOverTime * emittedFor_));
  return std::clamp(n, 0, main.maxParticles);
}

void ParticleSystem::OnEnable() {
  if (main.playOnAwake) Play(false);
}

// Resets directly and not through Finish, so disabling the object does not trigger the stop
// action.
void ParticleSystem::OnDisable() {
  playing_ = paused_ = emitting_ = false;
  aliveFor_ = emittedFor_ = time_ = 0.0f;
}

void ParticleSystem::Update() {
  const float dt = main.useUnscaledTime ? Time::unscaledDeltaTime : Time::deltaTime;
  if (playing_ && !paused_) Advance(dt * main.simulationSpeed);
}

void ParticleSystem::Advance(float dt) {
  if (dt <= 0.0f) return;
  if (emitting_) {
    time_ += dt;
    if (time_ >= main.duration) {
      if (main.loop && main.duration > 0.0f) {
        // The overshoot carries into the next cycle: with duration 5, a clock at 5.2 becomes 0.2.
        // The test for a positive duration above avoids a remainder by zero.
        time_ = std::fmod(time_, main.duration);
      } else {
        time_ = main.duration;
        emitting_ = false;
      }
    }
    // While emitting, the newest particle has its whole lifetime ahead. This also holds for the
    // step that ends emission, so the countdown below starts on the next call.
    if (emission.enabled) {
      aliveFor_ = main.startLifetime;
      emittedFor_ = std::min(main.startLifetime, emittedFor_ + dt);
      return;
    }
  }
  aliveFor_ -= dt;
  if (!emitting_ && aliveFor_ <= 0.0f) Finish();
}

// Both callers have cleared emitting_ beforehand. The state is reset before the stop action, which
// may disable or destroy the owning object.
void ParticleSystem::Finish() {
  playing_ = false;
  aliveFor_ = 0.0f;
  emittedFor_ = 0.0f;
  switch (main.stopAction) {
    case ParticleSystemStopAction::None:
      break;
    case ParticleSystemStopAction::Disable:
      gameObject->SetActive(false);
      break;
    case ParticleSystemStopAction::Destroy:
      Destroy(gameObject);
      break;
  }
}

}  // namespace tv
