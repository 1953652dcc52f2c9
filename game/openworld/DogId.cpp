/*
 * Holds the ID that CharStats reads from a pet it meets.
 */
#include "game/openworld/DogId.h"

#include "engine/core/GameObject.h"

namespace tv {

void DogId::Reflect(Reflector<DogId>& r) { TV_FIELD(r, ID); }

void DogId::Start() { ClaimInstance(instance, this, InstancePolicy::NewestWins); }

}  // namespace tv
