/*
 * Registers the panel and completion flag inherited from LevelFinish, whose own Reflect leaves
 * them out.
 */
#include "game/gameplay/LEVELMISION8.h"

#include "engine/core/GameObject.h"

namespace tv {

void LEVELMISION8::Reflect(Reflector<LEVELMISION8>& r) {
  r.Field("failPanel", &LEVELMISION8::failPanel);
  r.Field("LevelCompleted", &LEVELMISION8::LevelCompleted);
}

}  // namespace tv
