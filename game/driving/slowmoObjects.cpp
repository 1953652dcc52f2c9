/*
 * Exposes the list from which SlowMoTrigger picks its camera target.
 */
#include "game/driving/slowmoObjects.h"
#include "engine/core/GameObject.h"

namespace tv {

void slowmoObjects::Reflect(Reflector<slowmoObjects>& r) { TV_FIELD(r, slowmo); }

}  // namespace tv
