/*
 * Registers the inherited fail panel and completion flag by name; the finish logic is
 * LevelFinish's own.
 */
#include "game/gameplay/levelmision3.h"

#include "engine/core/GameObject.h"

namespace tv {

void levelmision3::Reflect(Reflector<levelmision3>& r) {
  r.Field("failPanel", &levelmision3::failPanel);
  r.Field("LevelCompleted", &levelmision3::LevelCompleted);
}

}  // namespace tv
