/*
 * Registers the mask's one setting with the reflector by name.
 */
#include "engine/ui/Mask.h"

namespace tv {

void Mask::Reflect(Reflector<Mask>& r) { TV_FIELD(r, showMaskGraphic); }

}  // namespace tv
