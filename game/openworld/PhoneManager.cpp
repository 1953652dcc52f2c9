/*
 * Runs a vehicle summons as a timed chain. CarClicked stores the choice, CallSingleCarOrBike
 * checks for room and requests the video, and the reward starts cALL, CreateHeli, CreateNow and
 * finally DisableWannaWatch. Meanwhile the delivery point is detached from the character, and the
 * last step attaches it again.
 */
#include "game/openworld/PhoneManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "game/gameplay/AutoAdWithSpin.h"
#include "game/gameplay/ScenesController.h"
#include "game/gameplay/SharedObject.h"
#include "game/monetisation/AdManager.h"
#include "platform/analytics/Analytics.h"

namespace tv {

void PhoneManager::Reflect(Reflector<PhoneManager>& r) {
  TV_FIELD(r, mainScreen);
  TV_FIELD(r, MainMenuPhone);
  TV_FIELD(r, CarPanel);
  TV_FIELD(r, PetPanel);
  TV_FIELD(r, ChangePostion);
  TV_FIELD(r, transformToInstantiateProduct);
  TV_FIELD(r, realPlayer);
  TV_FIELD(r, tempInt);
  TV_FIELD(r, AdsHandler);
  TV_OP(r, pHONEoN);
  TV_OP(r, pHONEoFF);
  TV_OP(r, CarClicked);
  TV_OP(r, CallSingleCarOrBike);
  TV_OP(r, CanSpawnHere);
  TV_OP(r, cALL);
  TV_OP(r, CreateHeli);
  TV_OP(r, CreateNow);
  TV_OP(r, DisableWannaWatch);
  TV_OP(r, showAd);
}

void PhoneManager::Start() {
  ClaimInstance(instance, this, InstancePolicy::NewestWins);
  AdsHandler = FindObjectOfType<AdManager>();
  // The local pose is recorded only while the point is the character's child; relative to another
  // parent it would be the wrong pose to restore.
  if (transformToInstantiateProduct && realPlayer &&
      transformToInstantiateProduct->parent() == realPlayer.get()) {
    pointLocalPosition_ = transformToInstantiateProduct->localPosition();
    pointLocalRotation_ = transformToInstantiateProduct->localRotation();
    pointPoseKnown_ = true;
  }
}

// The phone holds the free-cash count-down while it is open.
void PhoneManager::pHONEoN() {
  if (AutoAdWithSpin::instance) AutoAdWithSpin::instance->SpinTimerIsRuning = false;
}

void PhoneManager::pHONEoFF() {
  if (AutoAdWithSpin::instance) AutoAdWithSpin::instance->SpinTimerIsRuning = true;
}

void PhoneManager::CarClicked(int num) {
  // Kept in a field because the steps after the video run by name and take no argument.
  tempInt = num;
  CallSingleCarOrBike();
}

void PhoneManager::CallSingleCarOrBike() {
  if (CanSpawnHere()) {
    if (AdsHandler) {
      Ref<PhoneManager> self(this);
      AdsHandler->ShowRewardedAd([self] {
        if (self) self->cALL();
      });
    }
    // Left in the world while the video plays, so the character turning does not move it.
    if (transformToInstantiateProduct) transformToInstantiateProduct->SetParent(nullptr, true);
  } else if (ChangePostion) {
    ChangePostion->SetActive(true);
  }
}

// One ray, 45 degrees to the right of straight ahead, half a metre above the feet.
bool PhoneManager::CanSpawnHere() {
  if (!realPlayer) return false;
  // The ray starts above the feet so that it does not begin at ground level.
  const Vector3 origin = realPlayer->position() + Vec3::up * 0.5f;
  // Facing +Z, the sum (1, 0, 1) normalises to about (0.71, 0, 0.71), so the 9-unit ray ends about
  // 6.4 ahead and 6.4 to the right.
  const Vector3 dir = Normalized(realPlayer->forward() + realPlayer->right());
  return !Physics::Raycast(origin, dir, 9.0f);
}

void PhoneManager::cALL() { Invoke("CreateHeli", 1.0f); }

void PhoneManager::CreateHeli() {
  // CreateNow must come before DisableWannaWatch, which moves the delivery point back to the
  // character; they run about 1.2 and 1.25 seconds after the reward.
  Invoke("CreateNow", 0.2f);
  Invoke("DisableWannaWatch", 0.25f);
}

void PhoneManager::CreateNow() {
  if (tempInt < 0 || tempInt > 10) return;
  // Set before SetControlNew so that whatever it runs already sees the new index.
  if (SharedObject::Instance) SharedObject::Instance->CarIndex = tempInt;
  if (ScenesController::Instance) ScenesController::Instance->SetControlNew(true);
  // Event names count from one: index 0 logs MobileCarSpawn1 and index 10 logs MobileCarSpawn11.
  Analytics::LogEvent("MobileCarSpawn" + std::to_string(tempInt + 1));
}

// CharStats also calls this after a phone pet is granted, so it has to work when no vehicle was
// summoned.
void PhoneManager::DisableWannaWatch() {
  if (mainScreen) mainScreen->SetActive(false);
  if (MainMenuPhone) MainMenuPhone->SetActive(true);
  if (CarPanel) CarPanel->SetActive(false);
  if (PetPanel) PetPanel->SetActive(false);
  if (transformToInstantiateProduct && realPlayer) {
    // Back at its place beside the character, wherever the character stands now.
    transformToInstantiateProduct->SetParent(realPlayer.get(), true);
    if (pointPoseKnown_) {
      transformToInstantiateProduct->SetLocalPosition(pointLocalPosition_);
      transformToInstantiateProduct->SetLocalRotation(pointLocalRotation_);
    }
  }
  if (AutoAdWithSpin::instance) AutoAdWithSpin::instance->AfterAd();
}

void PhoneManager::showAd() {
  if (AdsHandler) AdsHandler->ShowInterstitial();
}

}  // namespace tv
