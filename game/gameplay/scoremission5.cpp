/*
 * Registers the inherited fail panel and completion flag by name, leaving the finish itself to
 * LevelFinish.
 */
#include "game/gameplay/scoremission5.h"

#include "engine/core/GameObject.h"

namespace tv {

void scoremission5::Reflect(Reflector<scoremission5>& r) {
  r.Field("failPanel", &scoremission5::failPanel);
  r.Field("LevelCompleted", &scoremission5::LevelCompleted);
}

}  // namespace tv
