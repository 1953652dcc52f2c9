/*
 * Shifts its object along movementVector every frame, scaled by frame time so the pace does not
 * depend on the frame rate.
 */
#include "game/driving/Movement.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/time/Time.h"

namespace tv {

void Movement::Reflect(Reflector<Movement>& r) { TV_FIELD(r, movementVector); }

void Movement::Update() {
  transform->SetPosition(transform->position() + movementVector * Time::deltaTime);
}

}  // namespace tv
