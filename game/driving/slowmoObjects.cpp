#include "engine/core/GameObject.h"
#include "game/driving/slowmoObjects.h"

namespace tv {

void slowmoObjects::Reflect(Reflector<slowmoObjects>& r) { TV_FIELD(r, slowmo); }

}  // namespace tv
