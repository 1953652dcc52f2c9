/*
 * Searches for a car on each update until one is found, then ties that car's reset hook and the
 * button's click to it. Later updates just decide whether the button's first child shows.
 */
#include "game/gameplay/ResetCar.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "game/gameplay/levelonemission.h"
#include "platform/vehicle/CarController.h"

namespace tv {

void ResetCar::Reflect(Reflector<ResetCar>& r) {
  TV_FIELD(r, car);
  TV_FIELD(r, button);
}

void ResetCar::ResetToLastRing(CarController* c) {
  levelonemission* chain = levelonemission::instance.get();
  if (!c || !chain || c->speed() >= 5 || chain->x < 1) return;
  // The count x is one ahead of the index: with x at 3, the last ring passed is rings[2].
  const size_t i = static_cast<size_t>(chain->x - 1);
  if (i >= chain->rings.size() || !chain->rings[i]) return;
  const Transform* ring = chain->rings[i]->transform();
  c->transform->SetPositionAndRotation(ring->position(), ring->rotation());  // velocity untouched
}

void ResetCar::Wire() {
  car = FindObjectOfType<CarController>();
  if (!car) return;
  Ref<CarController> target = car;
  // The hook holds the car by Ref and calls a static method, so it needs nothing from this
  // component.
  car->resetHook = [target] { ResetToLastRing(target.get()); };
  if (!button) button = GetComponent<Button>();
  if (button)
    button->onClick.AddListener([target] {
      if (target) target->ResetCar();
    });
}

void ResetCar::Update() {
  if (!car) {
    Wire();
    return;
  }
  if (!button || button->transform->childCount() == 0) return;
  levelonemission* chain = levelonemission::instance.get();
  const bool show = car->speed() <= 5 && chain && chain->x > 0;
  button->transform->GetChild(0)->gameObject->SetActive(show);
}

}  // namespace tv
