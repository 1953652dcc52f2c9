/*
 * Scales the turn by frame time, so the frame rate does not change the speed.
 */
#include "game/presentation/RotateObject.h"

#include "engine/core/Transform.h"
#include "engine/time/Time.h"

namespace tv {

void RotateObject::Update() { transform->Rotate({0, speed * Time::deltaTime, 0}); }

}  // namespace tv
