#include "engine/ui/Mask.h"

namespace tv {

void Mask::Reflect(Reflector<Mask>& r) { r.Field("showMaskGraphic", &Mask::showMaskGraphic); }

}  // namespace tv
