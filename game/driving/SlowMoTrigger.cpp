/*
 * Gives a slow-motion moment to a player who drifts fast through the trigger and has the
 * slow-motion item set in the inventory. OnTriggerEnter checks the conditions, slows time and
 * picks a point from slowmoObjects, and Update flies the camera there on real time. The
 * ReturnFromSlowMo routine then restores camera and time, rewards the speed that is left and
 * starts delay for a last camera reset.
 */
#include "game/driving/SlowMoTrigger.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/io/Debug.h"
#include "engine/io/Random.h"
#include "engine/physics/Collider.h"
#include "engine/time/Time.h"
#include "game/driving/slowmoObjects.h"
#include "game/gameplay/ScoreManager.h"
#include "game/profile/PlayerInventory.h"
#include "platform/vehicle/CarCamera.h"
#include "platform/vehicle/CarController.h"

namespace tv {

void SlowMoTrigger::Reflect(Reflector<SlowMoTrigger>& r) {
  TV_FIELD(r, PlayerCar);
  TV_FIELD(r, followCam);
  TV_FIELD(r, slowMoo);
  TV_FIELD(r, RandomPick);
  TV_FIELD(r, isStartLerping);
  TV_FIELD(r, speed);
  TV_FIELD(r, startTime);
  TV_FIELD(r, journeyLength);
  TV_OP(r, ReturnFromSlowMo);
  TV_OP(r, delay);
}

namespace {
float Now() { return static_cast<float>(Time::realtimeSinceStartup); }

// A missing object or controller counts as standing still, so a walking character tagged "Player"
// fails the speed test.
float CarSpeed(GameObject* go) {
  if (!go) return 0;
  CarController* c = go->GetComponent<CarController>();
  return c ? c->speed() : 0.0f;
}
}  // namespace

void SlowMoTrigger::OnTriggerEnter(Collider* other) {
  if (!other || !other->CompareTag("Player")) return;
  PlayerCar = other->gameObject;
  ScoreManager* score = ScoreManager::instance.get();
  const bool drifting = score && score->isDrifting;
  PlayerInventory* inv = PlayerInventory::Instance.get();
  // All conditions must hold together: speed above 70, a drift in progress and GetSlowMo at
  // exactly 1. A missing ScoreManager or PlayerInventory means no slow motion.
  if (!(CarSpeed(PlayerCar.get()) > 70 && drifting && inv && inv->GetSlowMo() == 1)) return;
  Debug::Log("EnterFromSlomo");
  if (Time::timeScale != 0.1f) Time::timeScale = 0.1f;
  // An earlier camera is kept when the tag finds none.
  if (GameObject* cam = GameObject::FindWithTag("KrovCam")) followCam = cam;
  if (followCam)
    if (CarCamera* cc = followCam->GetComponent<CarCamera>()) cc->SetEnabled(false);
  slowmoObjects* points = FindObjectOfType<slowmoObjects>();
  slowMoo = points ? points->gameObject : nullptr;
  if (points && !points->slowmo.empty()) {
    // Only the index is kept; Update looks the list up again and checks the range, in case the
    // points have changed.
    RandomPick = Random::Range(0, static_cast<int>(points->slowmo.size()));
    if (GameObject* target = points->slowmo[RandomPick].get(); target && followCam)
      journeyLength = Distance(followCam->transform()->position(), target->transform()->position());
  }
  startTime = Now();
  isStartLerping = true;
  StartCoroutine(ReturnFromSlowMo());
  Invoke("ReturnFromSlowMo", 0.2f);
}

void SlowMoTrigger::Update() {
  if (!isStartLerping || !followCam) return;
  slowmoObjects* points = FindObjectOfType<slowmoObjects>();
  if (!points) return;
  if (RandomPick < 0 || RandomPick >= static_cast<int>(points->slowmo.size())) return;
  GameObject* target = points->slowmo[RandomPick].get();
  if (!target) return;
  // A camera already on its point has no journey; it stays there.
  const float t = journeyLength > 0 ? (Now() - startTime) * speed * 6 / journeyLength : 1.0f;
  // With speed 0.5 and a journey of 3 metres, t is 0.1 after 0.1 s. Each frame covers that share
  // of the gap still left, so the camera gets ahead of a straight-line pace.
  const float f = std::clamp(t, 0.0f, 1.0f);
  Transform* cam = followCam->transform();
  const Vector3 p = cam->position();
  cam->SetPosition(p + (target->transform()->position() - p) * f);
  cam->SetRotation(Slerp(cam->rotation(), target->transform()->rotation(), f));
}

Routine SlowMoTrigger::ReturnFromSlowMo() {
  // The wait has to be in real time: at a tenth of the speed, 0.3 s of game time would last three
  // seconds.
  co_await WaitForSecondsRealtime{0.3f};
  // Puts the camera back on its parent's origin, undoing the world positions that Update wrote.
  if (followCam) followCam->transform()->SetLocalPosition(Vector3(0, 0, 0));
  isStartLerping = false;
  if (CarCamera* cc = FindObjectOfType<CarCamera>(true)) cc->SetEnabled(true);
  Time::timeScale = 1;
  if (ScoreManager* score = ScoreManager::instance.get())
    if (CarSpeed(PlayerCar.get()) >= score->DriftSpeed) score->IncreaseMultiplier();
  StartCoroutine(delay());
}

Routine SlowMoTrigger::delay() {
  // This second counts game time. The local position is then zeroed once more, after CarCamera has
  // been enabled again.
  co_await WaitForSeconds{1};
  if (followCam) followCam->transform()->SetLocalPosition(Vector3(0, 0, 0));
}

}  // namespace tv
