/*
 * Adds up drags into two angles and writes them to the turning object in LateUpdate, with the
 * vertical angle clamped first.
 */
#include "game/garage/OrbitGarage.h"

#include "engine/math/Mathf.h"

namespace tv {

void OrbitGarage::Reflect(Reflector<OrbitGarage>& r) {
  TV_FIELD(r, orbitX);
  TV_FIELD(r, orbitY);
  TV_FIELD(r, orbitXSpeed);
  TV_FIELD(r, orbitYSpeed);
  TV_FIELD(r, minOrbitY);
  TV_FIELD(r, maxOrbitY);
  TV_FIELD(r, turnTarget);
}

void OrbitGarage::OnDrag(PointerEventData& e) {
  // At the default speed a drag of 100 turns by 100 * 7.5 * 0.02 = 15 degrees.
  orbitX += e.delta.x * orbitXSpeed * 0.02f;
  orbitY -= e.delta.y * orbitYSpeed * 0.02f;
}

void OrbitGarage::LateUpdate() {
  orbitY = Mathf::Clamp(orbitY, minOrbitY, maxOrbitY);
  Transform* t = turnTarget ? turnTarget.get() : transform;
  t->SetRotation(Euler(orbitY, orbitX, 0.0f));
}

}  // namespace tv
