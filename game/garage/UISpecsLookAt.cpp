#include "game/garage/UISpecsLookAt.h"

#include "engine/render/Camera.h"

namespace tv {

// A world-space panel is read from behind its forward axis, so "facing the camera" means its
// forward points away from the camera.
void UISpecsLookAt::Update() {
  Camera* cam = Camera::main();
  if (!cam) return;
  const Vector3 away = transform->position() - cam->transform->position();
  if (Magnitude(away) < 1e-5f) return;
  transform->SetRotation(LookRotation(away));
}

}  // namespace tv
