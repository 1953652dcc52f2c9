/*
 * Slows the game when the player's car enters the trigger fast enough, and glides the camera to a
 * randomly picked point. OnTriggerEnter stores the camera, the target and the start time, Update
 * moves the camera from them, and ReturnFromSlowMo gives control back to CarCamera and restores
 * the time scale.
 */
#include "game/driving/SlowMoHandler.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/io/Random.h"
#include "engine/physics/Collider.h"
#include "engine/time/Time.h"
#include "platform/vehicle/CarCamera.h"
#include "platform/vehicle/CarController.h"

namespace tv {

void SlowMoHandler::Reflect(Reflector<SlowMoHandler>& r) {
  TV_FIELD(r, PlayerCar);
  TV_FIELD(r, followCam);
  TV_FIELD(r, SlowMoCams);
  TV_FIELD(r, RandomPick);
  TV_FIELD(r, isStartLerping);
  TV_FIELD(r, speed);
  TV_FIELD(r, startTime);
  TV_FIELD(r, journeyLength);
  TV_OP(r, ReturnFromSlowMo);
}

namespace {
float Now() { return static_cast<float>(Time::realtimeSinceStartup); }
}  // namespace

void SlowMoHandler::OnTriggerEnter(Collider* other) {
  if (!other || !other->CompareTag("Player")) return;
  // The collider may sit on a child of the car, so the controller is looked up on the root object.
  GameObject* root = other->transform->root()->gameObject;
  PlayerCar = root;
  CarController* car = root->GetComponent<CarController>();
  if (!car || !(car->speed() > 45)) return;
  if (Time::timeScale != 0.1f) Time::timeScale = 0.1f;
  followCam = GameObject::FindWithTag("KrovCam");
  // CarCamera is switched off while Update places the camera itself; ReturnFromSlowMo must switch
  // it on again.
  if (followCam)
    if (CarCamera* cc = followCam->GetComponent<CarCamera>()) cc->SetEnabled(false);
  SlowMoCams.clear();
  for (GameObject* g : GameObject::FindGameObjectsWithTag("SlowMoCam")) SlowMoCams.emplace_back(g);
  // No camera point: the moment still slows the game, the camera just stays put.
  if (!SlowMoCams.empty()) {
    RandomPick = Random::Range(0, static_cast<int>(SlowMoCams.size()));
    if (followCam && SlowMoCams[RandomPick])
      journeyLength = Distance(followCam->transform()->position(),
                               SlowMoCams[RandomPick]->transform()->position());
  }
  startTime = Now();
  isStartLerping = true;
  Invoke("ReturnFromSlowMo", 0.2f);
}

void SlowMoHandler::Update() {
  if (!isStartLerping || !followCam) return;
  // Also covers an empty list: RandomPick 0 is not below size 0, so the camera is left alone.
  if (RandomPick < 0 || RandomPick >= static_cast<int>(SlowMoCams.size())) return;
  GameObject* target = SlowMoCams[RandomPick].get();
  if (!target) return;
  // Real time keeps the glide from slowing with the game. At speed 0.5 the rate is 3 units a
  // second, so a journey of 6 brings t to 1 after two seconds.
  const float t = journeyLength > 0 ? (Now() - startTime) * speed * 6 / journeyLength : 1.0f;
  const float f = std::clamp(t, 0.0f, 1.0f);
  Transform* cam = followCam->transform();
  const Vector3 p = cam->position();
  // The share applies to the gap still left, not to the whole path, so the camera closes in sooner
  // than t alone suggests.
  cam->SetPosition(p + (target->transform()->position() - p) * f);
  cam->SetRotation(Slerp(cam->rotation(), target->transform()->rotation(), f));
}

void SlowMoHandler::ReturnFromSlowMo() {
  isStartLerping = false;
  if (followCam)
    if (CarCamera* cc = followCam->GetComponent<CarCamera>()) cc->SetEnabled(true);
  Time::timeScale = 1;
}

}  // namespace tv
