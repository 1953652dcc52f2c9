#pragma once
#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace tv {

enum class ParticleSystemStopBehavior { StopEmittingAndClear = 0, StopEmitting = 1 };
enum class ParticleSystemStopAction { None = 0, Disable = 1, Destroy = 2 };

// An effect that emits particles for `duration` (again and again when looping). Headless it keeps
// the timing: it plays while it emits and until the last particle has lived `startLifetime`.
class ParticleSystem : public MonoBehaviour {
  TV_CLASS(ParticleSystem, MonoBehaviour)
 public:
  static void Reflect(Reflector<ParticleSystem>& r);

  struct MainModule {
    float duration = 5.0f;
    bool loop = true;
    Color startColor = Color::white();
    float startLifetime = 5.0f;
    float startSpeed = 5.0f;
    float startSize = 1.0f;
    bool playOnAwake = true;
    float simulationSpeed = 1.0f;
    bool useUnscaledTime = false;
    int maxParticles = 1000;
    ParticleSystemStopAction stopAction = ParticleSystemStopAction::None;
  };
  struct EmissionModule {
    bool enabled = true;
    float rateOverTime = 10.0f;
  };
  MainModule main;
  EmissionModule emission;

  // Children's systems follow unless withChildren is false.
  void Play() { Play(true); }
  void Play(bool withChildren);
  void Stop() { Stop(true, ParticleSystemStopBehavior::StopEmitting); }
  void Stop(bool withChildren,
            ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
  void Pause() { Pause(true); }
  void Pause(bool withChildren);
  void Clear() { Clear(true); }
  void Clear(bool withChildren);
  void Simulate(float seconds);

  bool isPlaying() const { return playing_ && !paused_; }
  bool isEmitting() const { return playing_ && emitting_ && !paused_; }
  bool isStopped() const { return !playing_; }
  bool isPaused() const { return playing_ && paused_; }
  float time() const { return time_; }
  // An estimate for headless runs: emission rate times the lifetime of what is alive.
  int particleCount() const;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  template <class F>
  void ForSelfAndChildren(bool withChildren, F&& f);
  void Advance(float dt);
  void Finish();
  bool playing_ = false;
  bool paused_ = false;
  bool emitting_ = false;
  float time_ = 0.0f;        // emission clock within the current cycle
  float aliveFor_ = 0.0f;    // how long the newest particle still lives
  float emittedFor_ = 0.0f;  // emission time so far, capped at the lifetime
};

}  // namespace tv
