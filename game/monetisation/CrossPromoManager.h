#pragma once
#include "engine/core/Component.h"
#include "engine/core/Statics.h"

namespace tv {

class GameObject;

// Shows the cross-promotion pop-up while the profile's promotion count is below
// PromoDisplayCount; each showing adds 1, following the link adds 4.
class CrossPromoManager : public MonoBehaviour {
  TV_CLASS(CrossPromoManager, MonoBehaviour)
 public:
  static void Reflect(Reflector<CrossPromoManager>& r);
  static inline Ref<CrossPromoManager> Instance;

  Ref<GameObject> CrossPromoPopup;
  int PromoDisplayCount = 2;

  void Awake() override;
  void Start() override;
  void CrossPromoCheck();
};

}  // namespace tv
