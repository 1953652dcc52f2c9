/*
 * Takes its place among its siblings as the sector index, labels itself with that sector's prize
 * and reports the index to the wheel on contact.
 */
#include "game/rewards/WheelPart.h"

#include "engine/core/World.h"
#include "engine/ui/TextMesh.h"
#include "game/rewards/FortuneWheel.h"
#include "game/rewards/FortuneWheelConfig.h"

namespace tv {

void WheelPart::Reflect(Reflector<WheelPart>& r) {
  TV_FIELD(r, valueText);
  TV_FIELD(r, myIndex);
}

void WheelPart::Start() {
  myIndex = transform->GetSiblingIndex();
  FortuneWheelConfig* config = FortuneWheelConfig::Get();
  // Without a configuration the label reads 0.
  if (valueText) valueText->text = std::to_string(config ? config->PrizeAt(myIndex) : 0);
}

void WheelPart::OnTriggerEnter2D(Collider2D*) {
  if (FortuneWheel* wheel = FortuneWheel::Get())
    wheel->SetSelectedReward(transform->GetSiblingIndex());
}

}  // namespace tv
