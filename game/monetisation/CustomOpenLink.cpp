#include "game/monetisation/CustomOpenLink.h"

#include "engine/io/Application.h"
#include "game/profile/PlayerInventory.h"

namespace tv {

void CustomOpenLink::Reflect(Reflector<CustomOpenLink>& r) {
  TV_FIELD(r, AndroidLink);
  TV_FIELD(r, iOSLink);
  TV_OP(r, ButtonPress);
}

void CustomOpenLink::ButtonPress() {
  // The opener refuses anything that is not a web or store address.
  Application::OpenURL(AndroidLink);
  if (PlayerInventory* p = PlayerInventory::Instance.get()) p->SetIncPromoCount(4);
}

}  // namespace tv
