#pragma once
#include "engine/core/Component.h"

namespace tv {

class Image;

// The refill panel's bar: fills over five seconds while the panel is up. Display only.
class FuelFillWork : public MonoBehaviour {
  TV_CLASS(FuelFillWork, MonoBehaviour)
 public:
  static void Reflect(Reflector<FuelFillWork>& r);

  Ref<Image> Filler;
  bool fill = false;

  void OnEnable() override;
  void Update() override;
  void OnDisable() override;
};

}  // namespace tv
