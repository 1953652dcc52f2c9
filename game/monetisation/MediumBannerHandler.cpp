/*
 * Passes the object's enable and disable on to AdManager, searching for it each time and doing
 * nothing when there is none.
 */
#include "game/monetisation/MediumBannerHandler.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/monetisation/AdManager.h"

namespace tv {

void MediumBannerHandler::OnEnable() {
  if (AdManager* ads = FindObjectOfType<AdManager>()) ads->showingMRECBanner();
}

void MediumBannerHandler::OnDisable() {
  if (AdManager* ads = FindObjectOfType<AdManager>()) ads->hidingMRECBanner();
}

}  // namespace tv
