/*
 * Decides again on each Update whether the orbit behaviour is enabled, so a value set elsewhere
 * lasts only until the next one.
 */
#include "game/garage/OrbitListener.h"

#include "engine/input/Input.h"
#include "game/garage/OrbitCamera.h"

namespace tv {

void OrbitListener::Reflect(Reflector<OrbitListener>& r) {
  TV_FIELD(r, CanRotate);
  TV_FIELD(r, orbit);
}

void OrbitListener::Awake() {
  if (!orbit) orbit = GetComponent<OrbitCamera>();
}

void OrbitListener::Update() {
  if (!orbit) return;
  orbit->SetEnabled(Input::touchCount() > 0 && CanRotate);
}

}  // namespace tv
