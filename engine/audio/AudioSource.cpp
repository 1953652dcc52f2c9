/*
 * Tracks what an audio source is playing as timing alone, with no sound output. Play and
 * PlayOneShot set up the state, and Update moves the main clip and the one-shot voices forward by
 * unscaled frame time multiplied by the absolute pitch. Both kinds share one pause flag and one
 * pitch, but the main clip alone can loop, seek or wait out a delay. Enabling may start the clip;
 * disabling stops everything.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioListener.h"
#include "engine/time/Time.h"

namespace tv {

void AudioSource::Reflect(Reflector<AudioSource>& r) {
  TV_FIELD(r, clip);
  TV_FIELD(r, mute);
  TV_FIELD(r, loop);
  TV_FIELD(r, playOnAwake);
  TV_FIELD(r, ignoreListenerPause);
  TV_FIELD(r, spatialBlend);
  TV_FIELD(r, priority);
  r.Property("volume", &AudioSource::volume, &AudioSource::SetVolume);
  r.Property("pitch", &AudioSource::pitch, &AudioSource::SetPitch);
  r.Property("time", &AudioSource::time, &AudioSource::SetTime);
  r.Property("isPlaying", &AudioSource::isPlaying);
  TV_OP(r, Play);
  TV_OP(r, PlayDelayed);
  r.Op("PlayOneShot", &AudioSource::PlayOneShotClip);
  TV_OP(r, Stop);
  TV_OP(r, Pause);
  TV_OP(r, UnPause);
}

void AudioSource::SetVolume(float v) { volume_ = std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); }
void AudioSource::SetPitch(float p) { pitch_ = std::isnan(p) ? 1.0f : std::clamp(p, -3.0f, 3.0f); }

void AudioSource::Play() {
  if (!isActiveAndEnabled()) return;  // as the engine does: a disabled source stays silent
  // A SetTime made while stopped survives into this start; otherwise the clip begins from zero.
  // The flag is then used up, so a later Play rewinds unless SetTime is called again.
  if (!seeked_) position_ = 0.0f;
  seeked_ = false;
  playing_ = clip.get() != nullptr;
  paused_ = false;
  delay_ = 0.0f;
  startFrame_ = Time::frameCount;
  ++playId_;
}

void AudioSource::PlayDelayed(float seconds) {
  Play();
  // Set after Play, which zeroes delay_. A negative wait becomes an immediate start.
  if (playing_) delay_ = std::max(0.0f, seconds);
}

void AudioSource::PlayOneShot(AudioClip* oneShot, float volumeScale) {
  if (!oneShot || !isActiveAndEnabled()) return;
  oneShots_.push_back({Ref<AudioClip>(oneShot), volumeScale, oneShot->length(), Time::frameCount});
}

void AudioSource::Stop() {
  playing_ = false;
  paused_ = false;
  seeked_ = false;
  position_ = 0.0f;
  delay_ = 0.0f;
  oneShots_.clear();
}

void AudioSource::Pause() {
  if (playing_ || !oneShots_.empty()) paused_ = true;
}
void AudioSource::UnPause() { paused_ = false; }

bool AudioSource::isPlaying() const {
  if (paused_) return false;
  return (playing_ && clip) || !oneShots_.empty();
}

float AudioSource::time() const {
  const AudioClip* c = clip.get();
  if (!c) return 0.0f;
  // position_ counts progress, not place in the clip, so backward play mirrors it: with a 10
  // second clip and pitch -1, 3 seconds of progress reads as 7.
  return pitch_ < 0.0f ? c->length() - position_ : position_;
}

void AudioSource::SetTime(float t) {
  const AudioClip* c = clip.get();
  const float len = c ? c->length() : 0.0f;
  t = std::isnan(t) ? 0.0f : std::clamp(t, 0.0f, len);
  position_ = pitch_ < 0.0f ? len - t : t;
  if (!playing_) seeked_ = true;
}

float AudioSource::effectiveVolume() const {
  return mute ? 0.0f : volume_ * AudioListener::volume();
}

bool AudioSource::Held() const {
  return paused_ || (AudioListener::pause() && !ignoreListenerPause);
}

void AudioSource::OnEnable() {
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::Update() {
  if (Held()) return;
  const float dt = Time::unscaledDeltaTime;
  const float rate = std::fabs(pitch_);
  const long long frame = Time::frameCount;

  std::erase_if(oneShots_, [&](Voice& v) {
    if (!v.clip) return true;
    if (v.startFrame == frame) return false;
    v.remaining -= dt * rate;
    return v.remaining <= 0.0f;
  });

  if (!playing_) return;
  const AudioClip* c = clip.get();
  if (!c) {
    playing_ = false;
    return;
  }
  if (startFrame_ == frame) return;
  float step = dt * rate;
  if (delay_ > 0.0f) {
    // The delay runs in real time, whatever the pitch.
    const float used = std::min(delay_, dt);
    // With dt 0.10, delay 0.04 and pitch 2, the wait uses 0.04 and the clip moves (0.10 - 0.04) *
    // 2 = 0.12 in the same frame.
    delay_ -= used;
    step = (dt - used) * rate;
  }
  position_ += step;
  const float len = c->length();
  if (position_ < len) return;
  if (loop && len > 0.0f) {
    // The overshoot carries into the next pass: 10.3 in a 10 second clip becomes 0.3. The length
    // test above keeps fmod from a zero divisor, which would give NaN.
    position_ = std::fmod(position_, len);
  } else {
    playing_ = false;
    position_ = 0.0f;
  }
}

}  // namespace tv
