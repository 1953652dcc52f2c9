#pragma once
#include "engine/core/Component.h"

namespace tv {

class AdManager;

// A button target that asks for an interstitial.
class adscaling : public MonoBehaviour {
  TV_CLASS(adscaling, MonoBehaviour)
 public:
  static void Reflect(Reflector<adscaling>& r);
  Ref<AdManager> handler;
  void Start() override;
  void ShowInterstitial();
};

}  // namespace tv
