#pragma once
#include "engine/core/Component.h"
#include "engine/time/Coroutine.h"

namespace tv {

class AdManager;

// A cover that stays for one real second and then goes; whenever it goes, an interstitial is
// asked for.
class loadAD : public MonoBehaviour {
  TV_CLASS(loadAD, MonoBehaviour)
 public:
  static void Reflect(Reflector<loadAD>& r);
  Ref<AdManager> AdsHandler;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  Routine HideAfterASecond();
};

}  // namespace tv
