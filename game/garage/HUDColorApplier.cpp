/*
 * Claims the shared instance in Awake, then in Start tints the listed images with the inventory's
 * current HUD colour; with no inventory they keep the colours they have.
 */
#include "game/garage/HUDColorApplier.h"

#include "engine/ui/Image.h"
#include "game/profile/PlayerInventory.h"

namespace tv {

void HUDColorApplier::Reflect(Reflector<HUDColorApplier>& r) {
  TV_FIELD(r, HUDElements);
  TV_OP(r, ApplyColor);
}

void HUDColorApplier::Awake() { ClaimInstance(Instance, this); }

void HUDColorApplier::Start() {
  if (PlayerInventory* p = PlayerInventory::Instance.get()) ApplyColor(p->CurrentHUDColor);
}

void HUDColorApplier::ApplyColor(Color _color) {
  for (const Ref<Image>& img : HUDElements)
    if (img) img->color = _color;
}

}  // namespace tv
