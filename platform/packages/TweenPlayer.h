#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/math/MathTypes.h"

namespace tv {

enum class TweenTarget { LocalPosition = 0, LocalEulerZ = 1, LocalScale = 2, Value = 3 };
enum class TweenLoop { Once = 0, Restart = 1, Yoyo = 2 };
enum class TweenEase { Linear = 0, InOutSine = 1, OutQuad = 2 };

// A tween of the tweening package on its own object: moves the local position, turns about Z,
// scales, or feeds a value to a callback, from `from` to `to` over `duration` seconds. Pause
// freezes it where it is; Resume goes on from there; Kill stops it for good.
class TweenPlayer : public MonoBehaviour {
  TV_CLASS(TweenPlayer, MonoBehaviour)
 public:
  static void Reflect(Reflector<TweenPlayer>& r);

  TweenTarget target = TweenTarget::LocalEulerZ;
  TweenLoop loopType = TweenLoop::Yoyo;
  TweenEase ease = TweenEase::InOutSine;
  float duration = 1.0f;
  int loops = -1;  // -1: forever
  bool ignoreTimeScale = false;
  bool playOnStart = false;
  Vector3 from{0, 0, 0};
  Vector3 to{0, 0, 0};
  std::function<void(float)> onValue;  // for TweenTarget::Value (from.x .. to.x)
  std::function<void()> onComplete;

  void Play();
  void Pause();
  void Resume();
  void Kill();
  bool isPlaying() const { return playing_ && !paused_; }
  bool isPaused() const { return paused_; }
  float elapsed() const { return elapsed_; }
  // 0..1 along the current leg, eased.
  float progress() const;

  void Start() override;
  void Update() override;

 private:
  void Apply();
  bool playing_ = false, paused_ = false;
  float elapsed_ = 0;
  int done_ = 0;
};

}  // namespace tv
