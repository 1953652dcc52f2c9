/*
 * Keeps the clock of a burst, which starts from zero on Play and is stopped and rewound on
 * disable.
 */
#include "platform/packages/UIParticle.h"

#include "engine/time/Time.h"

namespace tv {

void UIParticle::Reflect(Reflector<UIParticle>& r) {
  TV_FIELD(r, duration);
  TV_FIELD(r, loop);
  TV_FIELD(r, playOnEnable);
  r.Property("isPlaying", &UIParticle::isPlaying);
  r.Property("playCount", &UIParticle::playCount);
  TV_OP(r, Play);
  TV_OP(r, Stop);
}

void UIParticle::Play() {
  playing_ = true;
  time_ = 0;
  ++plays_;
}

void UIParticle::Stop() {
  playing_ = false;
  time_ = 0;
}

void UIParticle::OnEnable() {
  if (playOnEnable) Play();
}
void UIParticle::OnDisable() { Stop(); }

void UIParticle::Update() {
  if (!playing_) return;
  time_ += Time::unscaledDeltaTime;
  if (time_ < duration) return;
  // Looping keeps the overshoot: 1.6 of 1.5 seconds leaves 0.1. With no positive duration the
  // clock returns to zero.
  if (loop)
    time_ -= duration > 0 ? duration : time_;
  else
    Stop();
}

}  // namespace tv
