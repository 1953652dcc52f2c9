#pragma once
#include <vector>

#include "engine/core/Component.h"

namespace tv {

class GameObject;

// Shows the first promotion object on demand.
class CrossPromotion : public MonoBehaviour {
  TV_CLASS(CrossPromotion, MonoBehaviour)
 public:
  static void Reflect(Reflector<CrossPromotion>& r);

  std::vector<Ref<GameObject>> AdsArray;

  void CallCrossPromoAd();
};

}  // namespace tv
