#include "game/driving/PoleDestroy.h"

#include "engine/physics/Rigidbody.h"

namespace tv {

void PoleDestroy::Reflect(Reflector<PoleDestroy>& r) { TV_FIELD(r, body); }

void PoleDestroy::Start() {
  if (body) body->Sleep();
}

}  // namespace tv
