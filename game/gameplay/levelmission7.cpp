/*
 * Exposes the fail panel and completion flag inherited from LevelFinish to reflection, adding no
 * behaviour.
 */
#include "game/gameplay/levelmission7.h"

#include "engine/core/GameObject.h"

namespace tv {

void levelmission7::Reflect(Reflector<levelmission7>& r) {
  r.Field("failPanel", &levelmission7::failPanel);
  r.Field("LevelCompleted", &levelmission7::LevelCompleted);
}

}  // namespace tv
