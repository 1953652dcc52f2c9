/*
 * Registers the inherited fail panel and completion flag under the all-lower-case names failpanel
 * and levelcompleted.
 */
#include "game/gameplay/levelcomplete.h"

#include "engine/core/GameObject.h"

namespace tv {

void levelcomplete::Reflect(Reflector<levelcomplete>& r) {
  r.Field("failpanel", &levelcomplete::failPanel);
  r.Field("levelcompleted", &levelcomplete::LevelCompleted);
}

}  // namespace tv
