/*
 * Keeps its own copy of the angles and writes all three back each frame, so turns made elsewhere
 * are overwritten.
 */
#include "game/presentation/Rotate.h"

#include "engine/core/Transform.h"
#include "engine/time/Time.h"

namespace tv {

void Rotate::Start() { angle = transform->eulerAngles(); }

void Rotate::Update() {
  angle.y += 100.0f * Time::deltaTime;
  transform->SetEulerAngles(angle);
}

}  // namespace tv
