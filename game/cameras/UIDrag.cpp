/*
 * Forwards drag events to the orbit camera and holds isPressing true from the first drag event
 * until the drag ends.
 */
#include "game/cameras/UIDrag.h"
#include "engine/core/GameObject.h"

#include "game/cameras/CustomCamera.h"

namespace tv {

void UIDrag::Reflect(Reflector<UIDrag>& r) {
  TV_FIELD(r, Camera);
  TV_FIELD(r, isPressing);
}

void UIDrag::OnDrag(PointerEventData& e) {
  isPressing = true;
  if (Camera) Camera->OnDrag(e);
}

void UIDrag::OnEndDrag(PointerEventData&) { isPressing = false; }

}  // namespace tv
