/*
 * Enabling the object starts a coroutine that deactivates it, and that deactivation runs
 * OnDisable, which requests the interstitial.
 */
#include "game/monetisation/loadAD.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/monetisation/AdManager.h"

namespace tv {

void loadAD::Reflect(Reflector<loadAD>& r) {
  TV_FIELD(r, AdsHandler);
  TV_OP(r, HideAfterASecond);
}

void loadAD::OnEnable() { StartCoroutine("HideAfterASecond"); }

void loadAD::Update() {
  if (!AdsHandler) AdsHandler = FindObjectOfType<AdManager>();
}

Routine loadAD::HideAfterASecond() {
  // Waits in real time, so a zero time scale does not hold the cover up.
  co_await WaitForSecondsRealtime{1.0f};
  gameObject->SetActive(false);
}

void loadAD::OnDisable() {
  if (!AdsHandler) AdsHandler = FindObjectOfType<AdManager>();
  if (AdsHandler) AdsHandler->ShowInterstitial();
}

}  // namespace tv
