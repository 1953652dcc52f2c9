#include "game/gameplay/SharedObject.h"

#include "engine/core/World.h"

namespace tv {

void SharedObject::Reflect(Reflector<SharedObject>& r) {
  TV_FIELD(r, CarIndex);
  TV_FIELD(r, CarSuspension);
  TV_FIELD(r, CarCamber);
  TV_FIELD(r, CarRimsIndex);
}

// A second copy (a scene that carries one too) removes itself; the first keeps its values.
void SharedObject::Awake() { ClaimInstance(Instance, this, InstancePolicy::FirstWins); }

void SharedObject::Start() {
  if (Instance.get() == this) DontDestroyOnLoad(gameObject);
}

}  // namespace tv
