/*
 * Switches on the first object of AdsArray; an empty list or a null first entry is skipped.
 */
#include "game/monetisation/CrossPromotion.h"

#include "engine/core/GameObject.h"

namespace tv {

void CrossPromotion::Reflect(Reflector<CrossPromotion>& r) {
  TV_FIELD(r, AdsArray);
  TV_OP(r, CallCrossPromoAd);
}

void CrossPromotion::CallCrossPromoAd() {
  if (AdsArray.empty() || !AdsArray[0]) return;
  AdsArray[0]->SetActive(true);
}

}  // namespace tv
