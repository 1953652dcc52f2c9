/*
 * Decides a career run when a Player-tagged object enters the finish, by comparing the drift total
 * with the level's target. Complete settles the run through MiniGameController and unlocks the
 * next level; ScheduleFail shows the panel after failDelay. Subclasses supply the Level values and
 * may override the protected virtual steps.
 */
#include "game/gameplay/LevelFinish.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Text.h"
#include "game/gameplay/AutoAdWithSpin.h"
#include "game/gameplay/MiniGameController.h"
#include "game/gameplay/ScoreManager.h"
#include "game/monetisation/AdManager.h"
#include "platform/analytics/Analytics.h"
#include "platform/vehicle/CarController.h"

namespace tv {

void LevelFinish::Reflect(Reflector<LevelFinish>& r) {
  TV_FIELD(r, FailCam);
  TV_FIELD(r, FailStars);
  TV_OP(r, fail);
  TV_OP(r, failpan);
}

void LevelFinish::Update() {
  if (targetWritten_) return;
  // Set before the lookup, so the target text gets one attempt, on the first Update, even if no
  // controller exists then.
  targetWritten_ = true;
  if (MiniGameController* game = MiniGameController::Instance.get())
    if (game->TargetScore) game->TargetScore->text = std::to_string(level_.target);
}

void LevelFinish::StopCountDown() {
  if (AutoAdWithSpin* spin = AutoAdWithSpin::instance.get()) spin->SpinTimerIsRuning = false;
}

void LevelFinish::OnTriggerEnter(Collider* other) {
  if (!other || !other->gameObject->CompareTag("Player")) return;
  ScoreManager* score = ScoreManager::instance.get();
  const int total = score ? score->TotalScoreCounter : 0;
  if (total >= level_.target) {
    // Settlement resets TotalScoreCounter to 0, so a second contact after a win would fall short
    // of the target. LevelCompleted keeps that contact from scheduling a fail.
    Complete();
  } else if (!LevelCompleted) {
    ScheduleFail();
  }
}

void LevelFinish::Complete() {
  if (CarController* car = CarController::ActivePlayerVehicle())
    if (Rigidbody* rb = car->rigid()) rb->SetDrag(level_.drag);
  LevelCompleted = true;
  StopCountDown();
  if (MiniGameController* game = MiniGameController::Instance.get()) game->FinalGameOver();
  // Replaying an early level never takes back a level the player had already opened.
  const int next = PlayerPrefs::GetInt("levelNo") + 1;
  PlayerPrefs::SetInt("unlockedlevel", std::max(next, PlayerPrefs::GetInt("unlockedlevel")));
  Analytics::LogEvent("Level_" + std::to_string(level_.number) + "_Completed");
}

void LevelFinish::ScheduleFail() {
  Invoke("fail", level_.failDelay);
  StopCountDown();
  Analytics::LogEvent("Level_" + std::to_string(level_.number) + "_Failed");
}

void LevelFinish::fail() {
  failpan();
  if (AdManager* ads = FindObjectOfType<AdManager>()) ads->ShowInterstitial();
}

// Shows the panel without the interstitial, through the virtual step so that an override applies
// here too.
void LevelFinish::failpan() { ShowFailPanel(); }

void LevelFinish::ShowFailPanel() {
  if (FailCam) FailCam->SetActive(true);
  if (FailStars) FailStars->SetActive(true);
  if (failPanel) failPanel->SetActive(true);
}

}  // namespace tv
