/*
 * Registers the fail panel and completion flag that LevelFinish provides, and overrides nothing.
 */
#include "game/gameplay/lvlmision2.h"

#include "engine/core/GameObject.h"

namespace tv {

void lvlmision2::Reflect(Reflector<lvlmision2>& r) {
  r.Field("failPanel", &lvlmision2::failPanel);
  r.Field("LevelCompleted", &lvlmision2::LevelCompleted);
}

}  // namespace tv
