/*
 * Counts an offer down on a fill image and hides the button when it is empty. Enabling restarts
 * the count, and OnDisable settles the offer by asking Coll_Controller's flag for its kind.
 */
#include "game/driving/DoubleRewardButton.h"
#include "engine/core/GameObject.h"

#include "engine/core/Transform.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "game/driving/Coll_Controller.h"

namespace tv {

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
  if (!OneTime) return;
  // Without a fill image the offer never ends by itself; only hiding it ends it.
  if (!Fill) return;
  // Losing 0.2 a second empties the full image in 5 s.
  Fill->SetFillAmount(Fill->fillAmount() - 0.2f * Time::deltaTime);
  if (Fill->fillAmount() <= 0 && OneTime) {
    OneTime = false;
    Reset();
    // Deactivating the object runs OnDisable, which does the paying, so nothing is paid here.
    gameObject->SetActive(false);
  }
}

void DoubleRewardButton::Reset() {
  transform->SetLocalPosition(Vector3(0, 0, 0));
  transform->SetLocalPosition(Vector3(0, 20, 0));
}

void DoubleRewardButton::OnDisable() {
  Coll_Controller* cc = Coll_Controller::Instance.get();
  if (!cc) return;
  if (fuel) {
    if (cc->Coll_fuel) return;
    cc->FuelSingle();
  }
  if (coin) {
    if (cc->Coll_Cash) return;
    cc->CoinSingle();
  }
  if (Nos) {
    if (!cc->Coll_Nos) cc->NosSingle();
  }
}

}  // namespace tv
