#include "engine/ui/Graphic.h"

namespace tv {

void Graphic::Reflect(Reflector<Graphic>& r) {
  r.Field("color", &Graphic::color);
  r.Field("raycastTarget", &Graphic::raycastTarget);
}

}  // namespace tv
