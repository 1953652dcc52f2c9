#pragma once
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace tv {

// Plays clips. Headless it keeps a player's timing: a clip plays for its length divided by the
// absolute pitch, in real time (the game's time scale does not slow audio; pitch does), loops
// when `loop` is set, and holds its place while paused or while the global audio is paused.
// The frame that starts a sound does not advance it, so a clip of L seconds reports isPlaying for
// L seconds of frames after the call.
//
// A back end reads the state each frame: playId changes on every Play, oneShots() lists the
// one-shot voices, effectiveVolume() folds in mute and the global volume.
class AudioSource : public Behaviour {
  TV_CLASS(AudioSource, Behaviour)
 public:
  static void Reflect(Reflector<AudioSource>& r);

  Ref<AudioClip> clip;
  bool mute = false;
  bool loop = false;
  bool playOnAwake = true;
  bool ignoreListenerPause = false;
  float spatialBlend = 0.0f;
  int priority = 128;

  float volume() const { return volume_; }
  void SetVolume(float v);  // clamped to 0..1
  float pitch() const { return pitch_; }
  void SetPitch(float p);  // clamped to -3..3

  void Play();
  void PlayDelayed(float seconds);
  void PlayOneShot(AudioClip* oneShot, float volumeScale = 1.0f);
  void PlayOneShotClip(Ref<AudioClip> oneShot) { PlayOneShot(oneShot.get()); }
  void Stop();
  void Pause();
  void UnPause();

  // The main clip or a one-shot is sounding (holds while the global audio is paused).
  bool isPlaying() const;
  // Position in the main clip, seconds.
  float time() const;
  void SetTime(float t);  // clamped to the clip
  float effectiveVolume() const;
  int playId() const { return playId_; }

  struct Voice {
    Ref<AudioClip> clip;
    float volumeScale;
    float remaining;  // seconds of clip still to play, before pitch
    long long startFrame;
  };
  const std::vector<Voice>& oneShots() const { return oneShots_; }

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  bool Held() const;
  float volume_ = 1.0f;
  float pitch_ = 1.0f;
  bool playing_ = false;
  bool paused_ = false;
  bool seeked_ = false;
  float position_ = 0.0f;  // progress through the clip, 0..length
  float delay_ = 0.0f;     // seconds before a delayed start
  long long startFrame_ = -1;
  int playId_ = 0;
  std::vector<Voice> oneShots_;
};

}  // namespace tv
