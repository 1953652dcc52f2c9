#include "game/gameplay/MyLoading.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "game/monetisation/AdManager.h"

namespace tv {

void MyLoading::Reflect(Reflector<MyLoading>& r) {
  TV_FIELD(r, loadingslider);
  TV_FIELD(r, ContinueButton);
  TV_FIELD(r, oneTime);
  TV_OP(r, OnClilckCOntinue);
}

void MyLoading::Update() {
  if (!loadingslider) return;
  loadingslider->SetFillAmount(loadingslider->fillAmount() + 0.5f * Time::deltaTime);
  if (loadingslider->fillAmount() >= 1.0f && oneTime == 0) {
    if (ContinueButton) ContinueButton->SetActive(true);
    oneTime = 1;
  }
}

// The button only asks for the ad; whatever the screen leads to is bound beside it.
void MyLoading::OnClilckCOntinue() {
  if (AdManager* ads = FindObjectOfType<AdManager>()) ads->ShowInterstitial();
}

}  // namespace tv
