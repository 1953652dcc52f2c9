/*
 * Moves the camera in X and Z at a speed proportional to its gap from the player plus offset, so
 * it slows as it closes in; height is kept.
 */
#include "game/cameras/IsoCamera.h"

#include "engine/core/GameObject.h"
#include "engine/time/Time.h"

namespace tv {

void IsoCamera::Reflect(Reflector<IsoCamera>& r) {
  TV_FIELD(r, player);
  TV_FIELD(r, offsetX);
  TV_FIELD(r, offsetZ);
  TV_FIELD(r, maximumDistance);
  TV_FIELD(r, playerVelocity);
  TV_FIELD(r, movementX);
  TV_FIELD(r, movementZ);
}

void IsoCamera::Update() {
  if (!player || maximumDistance == 0) return;
  const Vector3 p = player->transform()->position();
  Vector3 c = transform->position();
  // A gap of 4 over 2 gives 2, or 20 units per second at `playerVelocity` 10.
  movementX = (p.x + offsetX - c.x) / maximumDistance;
  movementZ = (p.z + offsetZ - c.z) / maximumDistance;
  c.x += movementX * playerVelocity * Time::deltaTime;
  c.z += movementZ * playerVelocity * Time::deltaTime;
  transform->SetPosition(c);
}

}  // namespace tv
