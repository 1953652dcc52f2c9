#pragma once
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Statics.h"

namespace tv {

// The prize wheel's settings: the prize of each sector, the tick sound, how many extra turns and
// how long a turn takes (drawn once when the scene starts), the easing curve and the number form.
class FortuneWheelConfig : public MonoBehaviour {
  TV_CLASS(FortuneWheelConfig, MonoBehaviour)
 public:
  static void Reflect(Reflector<FortuneWheelConfig>& r);
  static inline Ref<FortuneWheelConfig> Instance;
  // The single configuration, looked up in the loaded scenes on first use.
  static FortuneWheelConfig* Get();

  std::vector<int> prizes;
  Ref<AudioClip> tingSound;
  int speedMultiplier = 5;
  int duration = 5;
  // Keys (time 0..1, done 0..1) joined by straight lines; no keys: a cubic ease-out.
  std::vector<Vector2> animationCurve;

  void Awake() override;
  void Start() override;

  std::string GetValueFormated(int val) const;
  float Evaluate(float t) const;
  // The prize of a sector, 0 outside the list.
  int PrizeAt(int index) const;
};

}  // namespace tv
