/*
 * Schedules the destruction of the particles when enabled; an empty reference does nothing.
 */
#include "game/presentation/disableWhenActive.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace tv {

void disableWhenActive::OnEnable() {
  if (particles) Destroy(particles.get(), 1.0f);
}

}  // namespace tv
