/*
 * Registers the phone as the shared instance on start, which is how its delivery point is reached.
 */
#include "game/gameplay/PhoneManager.h"

#include "engine/core/World.h"

namespace tv {

void PhoneManager::Reflect(Reflector<PhoneManager>& r) {
  TV_FIELD(r, transformToInstantiateProduct);
}

void PhoneManager::Start() { ClaimInstance(instance, this, InstancePolicy::NewestWins); }

}  // namespace tv
