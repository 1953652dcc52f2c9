#pragma once
#include "engine/core/Component.h"

namespace tv {

// Ties the medium rectangle to the panel that carries it: shown with it, hidden with it.
class MediumBannerHandler : public MonoBehaviour {
  TV_CLASS(MediumBannerHandler, MonoBehaviour)
 public:
  static void Reflect(Reflector<MediumBannerHandler>&) {}
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace tv
