#pragma once
#include "engine/core/Component.h"

namespace tv {

class Image;

// The timed offer of a doubled pick-up reward: its radial fill runs down over 5 s; when the offer
// ends without the doubled reward having been taken, the single reward of its kind is paid.
class DoubleRewardButton : public MonoBehaviour {
  TV_CLASS(DoubleRewardButton, MonoBehaviour)
 public:
  static void Reflect(Reflector<DoubleRewardButton>& r);

  bool fuel = false;
  bool coin = false;
  bool Nos = false;
  Ref<Image> Fill;
  bool OneTime = false;

  void OnEnable() override;
  void Update() override;
  void OnDisable() override;

  void Reset();
};

}  // namespace tv
