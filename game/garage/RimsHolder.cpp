/*
 * Registers the rim list with the reflector and does nothing else.
 */
#include "game/garage/RimsHolder.h"

namespace tv {

void RimsHolder::Reflect(Reflector<RimsHolder>& r) { TV_FIELD(r, Rims); }

}  // namespace tv
