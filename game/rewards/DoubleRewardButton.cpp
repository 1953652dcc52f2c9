#include "game/rewards/DoubleRewardButton.h"

#include "engine/core/World.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "game/rewards/OtherScreens.h"

namespace tv {
namespace {
constexpr float kDrainPerSecond = 0.2f;  // the offer lasts 5 s
const char* const kCollectables = "Coll_Controller";
}  // namespace

void DoubleRewardButton::Reflect(Reflector<DoubleRewardButton>& r) {
  TV_FIELD(r, fuel);
  TV_FIELD(r, coin);
  TV_FIELD(r, Nos);
  TV_FIELD(r, Fill);
  TV_FIELD(r, OneTime);
  TV_OP(r, Reset);
}

void DoubleRewardButton::OnEnable() {
  if (Fill) Fill->SetFillAmount(1);
  OneTime = true;
}

void DoubleRewardButton::Update() {
  if (!OneTime || !Fill) return;
  Fill->SetFillAmount(Fill->fillAmount() - kDrainPerSecond * Time::deltaTime);
  if (Fill->fillAmount() <= 0 && OneTime) {
    OneTime = false;
    Reset();
    gameObject->SetActive(false);
  }
}

void DoubleRewardButton::Reset() {
  transform->SetLocalPosition({0, 0, 0});
  transform->SetLocalPosition({0, 20, 0});
}

void DoubleRewardButton::OnDisable() {
  // Taking the doubled reward sets the controller's flag of that kind first, so only an offer that
  // ran out pays the single reward.
  if (fuel) {
    if (other_screens::ReadBool(kCollectables, "Coll_fuel", true)) return;
    other_screens::Call(kCollectables, "FuelSingle");
  }
  if (coin) {
    if (other_screens::ReadBool(kCollectables, "Coll_Cash", true)) return;
    other_screens::Call(kCollectables, "CoinSingle");
  }
  if (Nos) {
    if (!other_screens::ReadBool(kCollectables, "Coll_Nos", true))
      other_screens::Call(kCollectables, "NosSingle");
  }
}

}  // namespace tv
