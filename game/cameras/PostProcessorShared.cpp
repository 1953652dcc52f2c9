#include "game/cameras/PostProcessorShared.h"

#include "engine/core/World.h"

namespace tv {

void PostProcessorShared::Awake() {
  // Kept alive from creation on: the garage may switch the object off before it first updates,
  // and an inactive object never starts.
  if (ClaimInstance(instance, this, InstancePolicy::FirstWins)) DontDestroyOnLoad(gameObject);
}

}  // namespace tv
