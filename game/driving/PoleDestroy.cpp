#include "game/driving/PoleDestroy.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"

namespace tv {

void PoleDestroy::Reflect(Reflector<PoleDestroy>& r) { TV_FIELD(r, body); }

void PoleDestroy::Start() {
  if (body) body->Sleep();
}

// The physics body is only built at the first physics step, after Start, and a sleep asked for
// before that is lost; so the pole is put to sleep again once, on the step after.
void PoleDestroy::FixedUpdate() {
  if (slept_ || !body) return;
  body->Sleep();
  slept_ = body->IsSleeping();
}

}  // namespace tv
