/*
 * Registers the inherited finish fields and writes a log line before handing the scheduling of a
 * failure to LevelFinish.
 */
#include "game/gameplay/levelmission_6.h"

#include "engine/core/GameObject.h"
#include "engine/io/Debug.h"

namespace tv {

void levelmission_6::Reflect(Reflector<levelmission_6>& r) {
  r.Field("failPanel", &levelmission_6::failPanel);
  r.Field("LevelCompleted", &levelmission_6::LevelCompleted);
}

void levelmission_6::ScheduleFail() {
  Debug::Log("Levelfailed");
  LevelFinish::ScheduleFail();
}

}  // namespace tv
