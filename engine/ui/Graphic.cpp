/*
 * Registers the tint and the touch setting with the reflector.
 */
#include "engine/ui/Graphic.h"

namespace tv {

void Graphic::Reflect(Reflector<Graphic>& r) {
  TV_FIELD(r, color);
  TV_FIELD(r, raycastTarget);
}

}  // namespace tv
