#include "game/cameras/PostProcessorShared.h"

#include "engine/core/World.h"

namespace tv {

void PostProcessorShared::Awake() { ClaimInstance(instance, this, InstancePolicy::FirstWins); }

void PostProcessorShared::Start() {
  if (instance.get() == this) DontDestroyOnLoad(gameObject);
}

}  // namespace tv
