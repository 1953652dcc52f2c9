/*
 * Each frame this picks a viewer, the on-foot camera or else the active car, and turns its
 * distance into one factor that drives both scale and height. With no viewer the marker keeps its
 * last size and place.
 */
#include "game/gameplay/CheckpointScaler.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "game/gameplay/ScenesController.h"
#include "platform/vehicle/CarController.h"

namespace tv {

void CheckpointScaler::Reflect(Reflector<CheckpointScaler>& r) {
  TV_FIELD(r, minDistance);
  TV_FIELD(r, maxDistance);
  TV_FIELD(r, minScale);
  TV_FIELD(r, maxScale);
  TV_FIELD(r, minYPosition);
  TV_FIELD(r, maxYPosition);
  TV_FIELD(r, target);
}

void CheckpointScaler::Update() {
  target = nullptr;
  ScenesController* scenes = ScenesController::Instance.get();
  if (scenes && scenes->isTPSChar) {
    if (scenes->TpsCam) target = scenes->TpsCam->transform();
  } else if (CarController* car = CarController::ActivePlayerVehicle()) {
    target = car->transform;
  }
  if (!target) return;
  const float d = Distance(transform->position(), target->position());
  const float span = maxDistance - minDistance;
  // With the defaults, 5.5 m away gives t = 0.5, so scale 1.25 and height 2.5. Equal distances
  // give 0 instead of dividing by zero.
  const float t = span != 0 ? std::clamp((d - minDistance) / span, 0.0f, 1.0f) : 0.0f;
  // std::clamp needs its bounds in order, so a minimum set above its maximum still works and
  // shrinks the marker with distance.
  const float s = std::clamp(minScale + (maxScale - minScale) * t, std::min(minScale, maxScale),
                             std::max(minScale, maxScale));
  const float y =
      std::clamp(minYPosition + (maxYPosition - minYPosition) * t,
                 std::min(minYPosition, maxYPosition), std::max(minYPosition, maxYPosition));
  transform->SetLocalScale({s, s, s});
  Vector3 p = transform->position();
  p.y = y;
  transform->SetPosition(p);
}

}  // namespace tv
