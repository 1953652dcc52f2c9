#include "game/monetisation/CrossPromoManager.h"

#include "engine/core/GameObject.h"
#include "game/profile/PlayerInventory.h"

namespace tv {

void CrossPromoManager::Reflect(Reflector<CrossPromoManager>& r) {
  TV_FIELD(r, CrossPromoPopup);
  TV_FIELD(r, PromoDisplayCount);
  TV_OP(r, CrossPromoCheck);
}

void CrossPromoManager::Awake() { ClaimInstance(Instance, this); }

void CrossPromoManager::Start() {
  // On a first start the language screen asks once the player has picked a language.
  PlayerInventory* p = PlayerInventory::Instance.get();
  if (p && p->IsLanguageSelected()) CrossPromoCheck();
}

void CrossPromoManager::CrossPromoCheck() {
  PlayerInventory* p = PlayerInventory::Instance.get();
  if (!p) return;
  if (p->GetIncPromoCount() >= PromoDisplayCount) return;
  if (CrossPromoPopup) CrossPromoPopup->SetActive(true);
  p->SetIncPromoCount(1);
}

}  // namespace tv
