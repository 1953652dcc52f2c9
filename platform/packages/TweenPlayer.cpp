/*
 * Plays a tween from two counters, the time in the current leg and the number of finished legs.
 * Update advances them, and Apply writes the eased value to the transform or the callback.
 */
#include "platform/packages/TweenPlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/time/Time.h"

namespace tv {

void TweenPlayer::Reflect(Reflector<TweenPlayer>& r) {
  TV_FIELD(r, target);
  TV_FIELD(r, loopType);
  TV_FIELD(r, ease);
  TV_FIELD(r, duration);
  TV_FIELD(r, loops);
  TV_FIELD(r, ignoreTimeScale);
  TV_FIELD(r, playOnStart);
  TV_FIELD(r, from);
  TV_FIELD(r, to);
  r.Property("isPlaying", &TweenPlayer::isPlaying);
  r.Property("isPaused", &TweenPlayer::isPaused);
  TV_OP(r, Play);
  TV_OP(r, Pause);
  TV_OP(r, Resume);
  TV_OP(r, Kill);
}

void TweenPlayer::Play() {
  playing_ = true;
  paused_ = false;
  elapsed_ = 0;
  done_ = 0;
  Apply();
}
void TweenPlayer::Pause() {
  if (playing_) paused_ = true;
}
void TweenPlayer::Resume() { paused_ = false; }
void TweenPlayer::Kill() {
  playing_ = false;
  paused_ = false;
}

void TweenPlayer::Start() {
  if (playOnStart) Play();
}

float TweenPlayer::progress() const {
  const float d = duration > 0 ? duration : 1e-6f;
  float t = std::clamp(elapsed_ / d, 0.0f, 1.0f);
  // Odd legs run backwards, flipped before easing: OutQuad at t 0.25 becomes 0.75 and gives
  // 0.9375.
  if (loopType == TweenLoop::Yoyo && done_ % 2 == 1) t = 1 - t;
  switch (ease) {
    case TweenEase::InOutSine:
      return 0.5f - 0.5f * std::cos(t * 3.14159265f);
    case TweenEase::OutQuad:
      return 1 - (1 - t) * (1 - t);
    case TweenEase::Linear:
      break;
  }
  return t;
}

void TweenPlayer::Apply() {
  const float k = progress();
  const Vector3 v = from + (to - from) * k;
  switch (target) {
    case TweenTarget::LocalPosition:
      transform->SetLocalPosition(v);
      break;
    case TweenTarget::LocalEulerZ:
      transform->SetLocalEulerAngles({0, 0, v.x});
      break;
    case TweenTarget::LocalScale:
      transform->SetLocalScale(v);
      break;
    case TweenTarget::Value:
      if (onValue) onValue(v.x);
      break;
  }
}

void TweenPlayer::Update() {
  if (!playing_ || paused_) return;
  elapsed_ += ignoreTimeScale ? Time::unscaledDeltaTime : Time::deltaTime;
  const float d = duration > 0 ? duration : 1e-6f;
  // A long frame may finish several legs: with duration 1 and endless loops, 2.3 leaves 0.3 and
  // two more legs done. A `loops` of 0 counts as one leg.
  while (elapsed_ >= d && playing_) {
    const bool last =
        loopType == TweenLoop::Once || (loops >= 0 && done_ + 1 >= std::max(1, loops));
    if (last) {
      // Pinned to the end so the last value is exact, without overshoot.
      elapsed_ = d;
      Apply();
      // Cleared before the callback, so that onComplete may call Play again.
      playing_ = false;
      if (onComplete) onComplete();
      return;
    }
    elapsed_ -= d;
    ++done_;
  }
  Apply();
}

}  // namespace tv
