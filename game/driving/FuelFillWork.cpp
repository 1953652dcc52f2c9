#include "game/driving/FuelFillWork.h"

#include "engine/core/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"

namespace tv {

void FuelFillWork::Reflect(Reflector<FuelFillWork>& r) {
  TV_FIELD(r, Filler);
  TV_FIELD(r, fill);
}

// The panel runs at normal speed even when it opens during a slow-motion moment.
void FuelFillWork::OnEnable() {
  Time::timeScale = 1;
  if (Filler) Filler->SetFillAmount(0);
  fill = true;
}

void FuelFillWork::Update() {
  if (!fill) return;
  if (!Filler) return;
  Filler->SetFillAmount(Filler->fillAmount() + 0.2f * Time::deltaTime);
  if (Filler->fillAmount() >= 1) fill = false;
}

void FuelFillWork::OnDisable() {
  fill = false;
  if (Filler) Filler->SetFillAmount(0);
  Time::timeScale = 1;
}

}  // namespace tv
