/*
 * Eases yaw and height towards the target's each frame, then places the camera `distance` behind
 * it and looks at it. Movement needs both a target and `StartCam`. Apart from that, Start finds
 * the ad manager and schedules MyPlayer, which hands control of the car to the player one second
 * later.
 */
#include "game/cameras/CameraController.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/time/Time.h"
#include "game/monetisation/AdManager.h"
#include "platform/vehicle/CarController.h"

namespace tv {

void CameraController::Reflect(Reflector<CameraController>& r) {
  TV_FIELD(r, target);
  TV_FIELD(r, distance);
  TV_FIELD(r, height);
  TV_FIELD(r, rotationDamping);
  TV_FIELD(r, heightDamping);
  TV_FIELD(r, StartCam);
  TV_FIELD(r, player);
  TV_FIELD(r, handler);
  TV_OP(r, MyPlayer);
  TV_OP(r, setBool);
  TV_OP(r, ok);
  TV_OP(r, Controlable);
}

void CameraController::Start() {
  handler = FindObjectOfType<AdManager>();
  Invoke("MyPlayer", 1.0f);
}

void CameraController::MyPlayer() {
  CarController* car = FindObjectOfType<CarController>();
  if (!car) return;
  player = car->gameObject;
  car->canControl = true;  // the package's switch that lets the player drive
}

void CameraController::setBool(bool) { StartCam = true; }

void CameraController::ok() {
  if (handler) handler->ShowInterstitial();
}

void CameraController::LateUpdate() {
  if (!target || !StartCam) return;
  const float dt = Time::deltaTime;
  const float a = transform->eulerAngles().y;
  const float b = target->eulerAngles().y;
  // From 350 to 10 degrees Repeat gives 20; from 10 to 350 it gives 340, which becomes -20 below.
  float d = Mathf::Repeat(b - a, 360.0f);
  if (d > 180.0f) d -= 360.0f;  // the short way round
  // The clamp keeps a long frame from turning past the target's yaw.
  const float yaw = a + d * std::clamp(rotationDamping * dt, 0.0f, 1.0f);
  const Vector3 tp = target->position();
  const float y = transform->position().y;
  const float h = y + (tp.y + height - y) * std::clamp(heightDamping * dt, 0.0f, 1.0f);
  // Points ahead of the camera, hence the subtraction below; height comes from `h` alone.
  const Vector3 back = Euler(0, yaw, 0) * Vec3::forward * distance;
  transform->SetPosition({tp.x - back.x, h, tp.z - back.z});
  transform->LookAt(tp);
}

}  // namespace tv
