#pragma once
#include "engine/core/Component.h"

namespace tv {

// A particle burst drawn on the interface (a reward sparkle). Play starts it from the beginning;
// it plays for `duration` seconds of real time (the reward panels run at any time scale).
class UIParticle : public MonoBehaviour {
  TV_CLASS(UIParticle, MonoBehaviour)
 public:
  static void Reflect(Reflector<UIParticle>& r);

  float duration = 1.5f;
  bool loop = false;
  bool playOnEnable = false;

  void Play();
  void Stop();
  bool isPlaying() const { return playing_; }
  float time() const { return time_; }
  int playCount() const { return plays_; }

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  bool playing_ = false;
  float time_ = 0;
  int plays_ = 0;
};

}  // namespace tv
