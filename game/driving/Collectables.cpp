/*
 * Turns a touch by an object tagged Player into an offer from Coll_Controller, chosen by the kind
 * flags, and destroys the pick-up. Without a controller the pick-up still goes, but no offer
 * opens.
 */
#include "game/driving/Collectables.h"
#include "engine/core/GameObject.h"

#include "engine/physics/Collider.h"
#include "game/driving/Coll_Controller.h"

namespace tv {

void Collectables::Reflect(Reflector<Collectables>& r) {
  TV_FIELD(r, fuel);
  TV_FIELD(r, coin);
  TV_FIELD(r, Nos);
}

void Collectables::OnTriggerEnter(Collider* other) {
  if (!other || !other->CompareTag("Player")) return;
  Coll_Controller* cc = Coll_Controller::Instance.get();
  if (fuel) {
    if (cc) cc->FuelPanel();
    Destroy(gameObject);
  }
  if (coin) {
    if (cc) cc->CoinPanel();
    Destroy(gameObject);
  }
  if (Nos) {
    if (cc) cc->NosPanel();
    Destroy(gameObject);
  }
}

}  // namespace tv
