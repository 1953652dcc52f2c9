/*
 * Passes a button's interstitial request to the AdManager looked up at start; if none was found,
 * the request does nothing.
 */
#include "game/monetisation/adscaling.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/monetisation/AdManager.h"

namespace tv {

void adscaling::Reflect(Reflector<adscaling>& r) {
  TV_FIELD(r, handler);
  TV_OP(r, ShowInterstitial);
}

void adscaling::Start() { handler = FindObjectOfType<AdManager>(); }

void adscaling::ShowInterstitial() {
  if (handler) handler->ShowInterstitial();
}

}  // namespace tv
