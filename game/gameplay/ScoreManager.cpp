/*
 * Checks on each update whether the car is drifting, from its speed and the angle between heading
 * and travel. A drift feeds ScoreCounter and resets the timeout; otherwise the timeout runs, and
 * reaching the threshold calls Bank. EndCounting banks early, while DropScore discards the running
 * score and blocks drifting until its delayed ReturnDriftPenalty. The text pulses are also ended
 * by delayed calls.
 */
#include "game/gameplay/ScoreManager.h"

#include <cmath>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/time/Time.h"
#include "engine/ui/Text.h"
#include "platform/vehicle/CarController.h"

namespace tv {

void ScoreManager::Reflect(Reflector<ScoreManager>& r) {
  TV_FIELD(r, PlayerCar);
  TV_FIELD(r, DriftAngleOffset);
  TV_FIELD(r, DriftSpeed);
  TV_FIELD(r, TimeoutThreshold);
  TV_FIELD(r, ScoreText);
  TV_FIELD(r, ScoreBG);
  TV_FIELD(r, TotalScoreText);
  TV_FIELD(r, ScoreMultiplierText);
  TV_FIELD(r, ScoreMultiplierimage);
  TV_FIELD(r, ScoreCounter);
  TV_FIELD(r, ScoreMultiplier);
  TV_FIELD(r, TotalScoreCounter);
  TV_FIELD(r, ScoreCounterTimeout);
  TV_FIELD(r, StartCounterTimeout);
  TV_FIELD(r, isDrifting);
  TV_FIELD(r, DriftPenalty);
  TV_OP(r, EndCounting);
  TV_OP(r, DropScore);
  TV_OP(r, IncreaseMultiplier);
  TV_OP(r, ReturnTotalScoreScale);
  TV_OP(r, ReturnToNormalAnimation);
  TV_OP(r, ReturnDriftPenalty);
}

void ScoreManager::Awake() { ClaimInstance(instance, this, InstancePolicy::FirstWins); }

float ScoreManager::DriftAngle(const Vector3& forward, const Vector3& velocity) {
  const double fx = forward.x, fz = forward.z, vx = velocity.x, vz = velocity.z;
  const double root = std::sqrt((fx * fx + fz * fz) * (vx * vx + vz * vz));
  // A car at rest has no direction of travel, and dividing by its zero length must be avoided.
  if (root < 1e-15) return 0.0f;
  // The cosine comes from the dot product: heading (0, 0, 1) with velocity (1, 0, 1) gives
  // 1/1.414, or 45 degrees. Rounding can push it just past 1, where acos returns NaN, hence the
  // clamping.
  double c = (fx * vx + fz * vz) / root;
  if (c < -1.0) c = -1.0;
  if (c > 1.0) c = 1.0;
  return static_cast<float>(std::acos(c) * 180.0 / 3.14159265358979323846);
}

void ScoreManager::Pulse(Text* text, bool out) {
  if (!text) return;
  if (Animator* a = text->GetComponent<Animator>()) {
    // The two flags are always set as opposites, so the animator never sees both on.
    a->SetBool("Scale", out);
    a->SetBool("DeScale", !out);
  }
}

void ScoreManager::Update() {
  GameObject* car = PlayerCar.get();
  if (!car) return;
  auto* controller = car->GetComponent<CarController>();
  auto* body = car->GetComponent<Rigidbody>();
  // A missing controller or body reads as 0, which does not count as a drift with the default
  // limits.
  const float speed = controller ? controller->speed() : 0.0f;
  const float angle = body ? DriftAngle(car->transform()->forward(), body->velocity()) : 0.0f;

  if (angle > DriftAngleOffset && speed >= DriftSpeed && !DriftPenalty) {
    StartCounterTimeout = false;
    isDrifting = true;
    ScoreCounterTimeout = 0;
    // The fraction is cut off each frame: at 85 km/h the score goes 0, 8, 16, not 8.5, 17.
    ScoreCounter = static_cast<int>(speed / 10.0f + static_cast<float>(ScoreCounter));
    if (ScoreText) ScoreText->text = std::to_string(ScoreCounter) + " M";
    if (ScoreBG) ScoreBG->SetActive(true);
    const bool multiplied = ScoreMultiplier >= 2;
    if (ScoreMultiplierText)
      ScoreMultiplierText->text = multiplied ? "X" + std::to_string(ScoreMultiplier) : "";
    if (ScoreMultiplierimage) ScoreMultiplierimage->SetActive(multiplied);
  } else {
    StartCounterTimeout = true;
    isDrifting = false;
  }

  // Once the threshold is reached this condition fails, so a drift is banked once. The next drift
  // sets the timeout back to 0.
  if (StartCounterTimeout && ScoreCounterTimeout < TimeoutThreshold) {
    ScoreCounterTimeout += Time::deltaTime;
    if (ScoreCounterTimeout >= TimeoutThreshold) {
      Bank();
      if (ScoreMultiplierText) ScoreMultiplierText->text.clear();
    }
  }
}

// The total takes the running score times the multiplier, pulses, and the drift display clears.
void ScoreManager::Bank() {
  // A score of 120 with a multiplier of 3 adds 360. This must come before both are reset below.
  TotalScoreCounter += ScoreCounter * ScoreMultiplier;
  Pulse(TotalScoreText.get(), true);
  Invoke("ReturnTotalScoreScale", 1.0f);
  ScoreCounter = 0;
  ScoreMultiplier = 1;
  if (TotalScoreText) TotalScoreText->text = std::to_string(TotalScoreCounter);
  if (ScoreText) ScoreText->text.clear();
  if (ScoreBG) ScoreBG->SetActive(false);
}

void ScoreManager::EndCounting() {
  ScoreCounterTimeout = TimeoutThreshold + 1;  // the frame step must not bank this drift again
  Bank();
}

void ScoreManager::DropScore() {
  // The flag keeps the update from counting for a second, so a slide that continues after the hit
  // earns nothing.
  DriftPenalty = true;
  ScoreCounter = 0;
  ScoreMultiplier = 1;
  Invoke("ReturnDriftPenalty", 1.0f);
}

void ScoreManager::ReturnDriftPenalty() {
  if (ScoreText) ScoreText->text.clear();
  if (ScoreBG) ScoreBG->SetActive(false);
  DriftPenalty = false;
  // Reset again, because the multiplier may have been raised during the penalty.
  ScoreCounter = 0;
  ScoreMultiplier = 1;
}

void ScoreManager::IncreaseMultiplier() {
  // The increase lasts until the score is banked or dropped; the update writes the new "X" text
  // while drifting.
  ScoreMultiplier += 1;
  Pulse(ScoreMultiplierText.get(), true);
  Invoke("ReturnToNormalAnimation", 1.0f);
}

void ScoreManager::ReturnTotalScoreScale() { Pulse(TotalScoreText.get(), false); }

void ScoreManager::ReturnToNormalAnimation() { Pulse(ScoreMultiplierText.get(), false); }

}  // namespace tv
