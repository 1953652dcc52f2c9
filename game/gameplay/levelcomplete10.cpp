/*
 * Replaces two steps of the shared finish for the last level. Complete applies the level's drag to
 * the car, stops the countdown, ends the game and then updates the stored progress; ScheduleFail
 * queues the failure after the level's delay.
 */
#include "game/gameplay/levelcomplete10.h"

#include <algorithm>
#include "engine/core/GameObject.h"

#include "engine/io/PlayerPrefs.h"
#include "engine/physics/Rigidbody.h"
#include "game/gameplay/MiniGameController.h"
#include "platform/analytics/Analytics.h"
#include "platform/vehicle/CarController.h"

namespace tv {

void levelcomplete10::Reflect(Reflector<levelcomplete10>& r) {
  r.Field("failPanel", &levelcomplete10::failPanel);
  r.Field("LevelCompleted", &levelcomplete10::LevelCompleted);
}

// The last level starts the career over instead of unlocking one past the end.
void levelcomplete10::Complete() {
  if (CarController* car = CarController::ActivePlayerVehicle())
    if (Rigidbody* rb = car->rigid()) rb->SetDrag(level_.drag);
  LevelCompleted = true;
  StopCountDown();
  if (MiniGameController* game = MiniGameController::Instance.get()) game->FinalGameOver();
  const int levelNo = PlayerPrefs::GetInt("levelNo");
  // levelNo counts from zero, so 9 is the tenth level and wraps to 0. A lower value such as 4
  // raises unlockedlevel to 5, and max keeps a higher stored value.
  if (levelNo >= 9)
    PlayerPrefs::SetInt("levelNo", 0);
  else
    PlayerPrefs::SetInt("unlockedlevel",
                        std::max(levelNo + 1, PlayerPrefs::GetInt("unlockedlevel")));
  Analytics::LogEvent("Level_10_Completed");
}

// No event on failing the last level.
void levelcomplete10::ScheduleFail() {
  Invoke("fail", level_.failDelay);
  StopCountDown();
}

}  // namespace tv
