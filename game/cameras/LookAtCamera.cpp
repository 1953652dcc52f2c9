/*
 * Turns its object towards a camera, once in Start or every frame in Update, as `lookOnlyOnAwake`
 * selects.
 */
#include "game/cameras/LookAtCamera.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"

namespace tv {

void LookAtCamera::Reflect(Reflector<LookAtCamera>& r) {
  TV_FIELD(r, lookAtCamera);
  TV_FIELD(r, lookOnlyOnAwake);
}

void LookAtCamera::Face() {
  if (!lookAtCamera) return;
  transform->LookAt(lookAtCamera->transform->position());
}

void LookAtCamera::Start() {
  // An assigned camera wins; the main one is only a fallback.
  if (!lookAtCamera) lookAtCamera = Camera::main();
  if (lookOnlyOnAwake) Face();
}

void LookAtCamera::Update() {
  if (!lookOnlyOnAwake) Face();
}

}  // namespace tv
