#pragma once
#include "engine/core/Component.h"

namespace tv {

class Image;

// A pick-up's five-second offer of the doubled reward. When it goes away untaken (timed out, or
// hidden for any reason) it pays the small reward of its kind, unless the doubled one was taken.
class DoubleRewardButton : public MonoBehaviour {
  TV_CLASS(DoubleRewardButton, MonoBehaviour)
 public:
  static void Reflect(Reflector<DoubleRewardButton>& r);

  bool fuel = false;
  bool coin = false;
  bool Nos = false;
  Ref<Image> Fill;  // radial count-down
  bool OneTime = false;

  void OnEnable() override;
  void Update() override;
  void OnDisable() override;
  void Reset();
};

}  // namespace tv
