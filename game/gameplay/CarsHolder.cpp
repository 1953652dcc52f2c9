/*
 * Exposes the car list to the reflector under its field name.
 */
#include "game/gameplay/CarsHolder.h"

namespace tv {

void CarsHolder::Reflect(Reflector<CarsHolder>& r) { TV_FIELD(r, cars); }

}  // namespace tv
