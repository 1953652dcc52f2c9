/*
 * Queues Drowned one second after a collider tagged Player enters the water; Drowned hides the
 * banner, then opens the fail panel and asks for an interstitial last. The panel opens even
 * without an AdManager.
 */
#include "game/gameplay/waterfails.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/monetisation/AdManager.h"

namespace tv {

void waterfails::Reflect(Reflector<waterfails>& r) {
  TV_FIELD(r, failPanel);
  TV_OP(r, Drowned);
}

void waterfails::OnTriggerEnter(Collider* other) {
  if (other && other->gameObject->CompareTag("Player")) Invoke("Drowned", 1.0f);
}

void waterfails::Drowned() {
  AdManager* ads = FindObjectOfType<AdManager>();
  if (ads) ads->hidingMRECBanner();
  if (failPanel) failPanel->SetActive(true);
  if (ads) ads->ShowInterstitial();
}

}  // namespace tv
