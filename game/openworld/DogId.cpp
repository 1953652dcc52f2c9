#include "game/openworld/DogId.h"

namespace tv {

void DogId::Reflect(Reflector<DogId>& r) { TV_FIELD(r, ID); }

void DogId::Start() { ClaimInstance(instance, this, InstancePolicy::NewestWins); }

}  // namespace tv
