/*
 * Switches the character's companion by index along two paths. In the world, a trigger stores
 * petid and ChangePet then runs pETGRANT and PetNameById. On the phone, ChangePetMobile stores L,
 * and the video's reward callback runs bTNcLICK and PetNAME. Both paths act on the same Pets list
 * but keep separate indices, so each must set its own before granting.
 */
#include "game/openworld/CharStats.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/io/Debug.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Text.h"
#include "game/monetisation/AdManager.h"
#include "game/openworld/DogId.h"
#include "game/openworld/PhoneManager.h"
#include "platform/analytics/Analytics.h"

namespace tv {
namespace {
void SetActive(const Ref<GameObject>& go, bool on) {
  if (go) go->SetActive(on);
}
// Lets the companion lists be shorter than Pets: an index past the end is skipped.
void SetActiveAt(const std::vector<Ref<GameObject>>& list, size_t i, bool on) {
  if (i < list.size()) SetActive(list[i], on);
}
}  // namespace

void CharStats::Reflect(Reflector<CharStats>& r) {
  TV_FIELD(r, ChangePetBtn);
  TV_FIELD(r, PetName);
  TV_FIELD(r, _Name);
  TV_FIELD(r, pHONE);
  TV_FIELD(r, Pets);
  TV_FIELD(r, DemoPets);
  TV_FIELD(r, Pets_btn);
  TV_FIELD(r, PetsNames);
  TV_FIELD(r, petid);
  TV_FIELD(r, L);
  TV_FIELD(r, handler);
  TV_OP(r, ChangePet);
  TV_OP(r, pETGRANT);
  TV_OP(r, PetNameById);
  TV_OP(r, ChangePetMobile);
  TV_OP(r, bTNcLICK);
  TV_OP(r, PetNAME);
  TV_OP(r, PetNAMEoFF);
  TV_OP(r, sHOWaD);
}

void CharStats::Start() {
  ClaimInstance(instance, this, InstancePolicy::NewestWins);
  handler = FindObjectOfType<AdManager>();
}

void CharStats::OnTriggerEnter(Collider* other) {
  if (!other || !other->CompareTag("Pet")) return;
  // The collider may sit on a child of the pet, so the id is looked for up the hierarchy.
  DogId* id = other->gameObject->GetComponentInParent<DogId>();
  if (!id) {
    Debug::LogError(fmt::format("CharStats: pet {} carries no DogId", other->gameObject->name()));
    return;
  }
  petid = id->ID;
  SetActive(ChangePetBtn, true);
}

void CharStats::OnTriggerExit(Collider*) { SetActive(ChangePetBtn, false); }

// The pet is granted before the interstitial is requested, so the swap does not depend on an ad.
void CharStats::ChangePet() {
  pETGRANT();
  if (handler) handler->ShowInterstitial();
  Analytics::LogEvent("Pet_Changed_By_Env");
}

void CharStats::pETGRANT() {
  if (petid < 0 || petid >= static_cast<int>(Pets.size())) {
    // Adopting a pet the lists do not have would leave the character with none.
    Debug::LogError(fmt::format("CharStats: no pet with index {}", petid));
    return;
  }
  for (size_t i = 0; i < Pets.size(); ++i) {
    const bool chosen = static_cast<int>(i) == petid;
    SetActive(Pets[i], chosen);
    // The world copy is the inverse of the companion: with petid 1 of three pets, copy 1 is hidden
    // while 0 and 2 stand in the world.
    SetActiveAt(DemoPets, i, !chosen);
    SetActiveAt(Pets_btn, i, chosen);
  }
  SetActive(ChangePetBtn, false);
  PetNameById();
}

// Gives an empty string for an index without a name, so callers can pass one unchecked.
std::string CharStats::NameOf(int index) const {
  if (index < 0 || index >= static_cast<int>(PetsNames.size())) return {};
  return PetsNames[static_cast<size_t>(index)];
}

void CharStats::PetNameById() {
  if (petid >= 0 && petid <= 7) {
    SetActive(PetName, true);
    if (_Name) _Name->text = NameOf(petid);
    Invoke("PetNAMEoFF", 6.0f);
  }
  Analytics::LogEvent("Pet_Env_Name" + NameOf(petid));
}

void CharStats::ChangePetMobile(int k) {
  // Stored because the reward callback takes no index; bTNcLICK reads it once the video has paid
  // out.
  L = k;
  if (handler) {
    Ref<CharStats> self(this);
    handler->ShowRewardedAd([self] {
      // The character may be gone by the time the video ends.
      if (self) self->bTNcLICK();
    });
  }
  Analytics::LogEvent("Pet_Changed_By_Mbl");
}

void CharStats::bTNcLICK() {
  if (L < 0 || L >= static_cast<int>(Pets.size())) {
    Debug::LogError(fmt::format("CharStats: no pet with index {}", L));
    return;
  }
  for (size_t i = 0; i < Pets.size(); ++i) {
    const bool chosen = static_cast<int>(i) == L;
    SetActive(Pets[i], chosen);
    SetActiveAt(Pets_btn, i, chosen);
  }
  SetActive(pHONE, false);
  if (PhoneManager::instance) PhoneManager::instance->DisableWannaWatch();
  PetNAME();
}

void CharStats::PetNAME() {
  SetActive(PetName, true);
  if (_Name) _Name->text = NameOf(L);
  Invoke("PetNAMEoFF", 6.0f);
  Analytics::LogEvent("Pet_Mbl_Name" + NameOf(L));
}

void CharStats::PetNAMEoFF() { SetActive(PetName, false); }

void CharStats::sHOWaD() {
  if (handler) handler->ShowInterstitial();
}

}  // namespace tv
