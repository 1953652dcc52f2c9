/*
 * Registers two inherited members; the panel's registered name is "failpanel", in lower case.
 */
#include "game/gameplay/LVLMISSION9.h"

#include "engine/core/GameObject.h"

namespace tv {

void LVLMISSION9::Reflect(Reflector<LVLMISSION9>& r) {
  r.Field("failpanel", &LVLMISSION9::failPanel);
  r.Field("LevelCompleted", &LVLMISSION9::LevelCompleted);
}

}  // namespace tv
