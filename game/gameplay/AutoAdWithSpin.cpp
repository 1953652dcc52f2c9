/*
 * Counts down play time and then interrupts it with the free-cash panel and one random offer.
 * Update runs the count and, at zero, freezes the car and stops its own timer, so the panel opens
 * once. The closing methods set the count to 45 seconds, restart it and release the car.
 * SpinTimerIsRuning is shared: HealthManager also clears it to hold the count.
 */
#include "game/gameplay/AutoAdWithSpin.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/core/World.h"
#include "engine/io/Debug.h"
#include "engine/io/Random.h"
#include "engine/physics/Rigidbody.h"
#include "engine/time/Time.h"
#include "engine/ui/Text.h"
#include "game/gameplay/ScenesController.h"
#include "game/monetisation/AdManager.h"
#include "platform/vehicle/CarController.h"

namespace tv {

void AutoAdWithSpin::Reflect(Reflector<AutoAdWithSpin>& r) {
  TV_FIELD(r, SpinTimerIsRuning);
  TV_FIELD(r, StopNormalGameTime);
  TV_FIELD(r, SpinTimeRemaining);
  TV_FIELD(r, AdsLoad);
  TV_FIELD(r, FreeCashPanel);
  TV_FIELD(r, MyOffers);
  TV_FIELD(r, SpinTimeTxt);
  TV_FIELD(r, Handler);
  TV_OP(r, ResetspinTimer);
  TV_OP(r, Back);
  TV_OP(r, OfferPanelAd);
  TV_OP(r, AfterAd);
  TV_OP(r, SimpleBack);
}

void AutoAdWithSpin::Start() {
  ClaimInstance(instance, this, InstancePolicy::NewestWins);
  SpinTimerIsRuning = true;
  Handler = FindObjectOfType<AdManager>();
}

// One second is added before rounding down, so the last second reads 00:01 rather than 00:00. For
// example, 59.5 becomes 60.5 and shows as 01:00.
std::string AutoAdWithSpin::FormatRemaining(float remaining) {
  const float t = remaining + 1.0f;
  const int minutes = static_cast<int>(std::floor(t / 60.0f));
  const int seconds = static_cast<int>(std::floor(std::fmod(t, 60.0f)));
  return fmt::format("{:02}:{:02}", minutes, seconds);
}

// With no ScenesController the player counts as driving.
bool AutoAdWithSpin::PlayerOnFoot() {
  return ScenesController::Instance && ScenesController::Instance->isTPSChar;
}

void AutoAdWithSpin::SetCarFrozen(bool frozen) {
  CarController* car = CarController::ActivePlayerVehicle();
  if (!car) return;
  // A kinematic body ignores forces, so the car stays put behind the panel until it is released.
  if (Rigidbody* body = car->rigid()) body->SetIsKinematic(frozen);
}

void AutoAdWithSpin::Update() {
  if (!SpinTimerIsRuning) return;
  if (SpinTimeRemaining > 0) {
    if (SpinTimeRemaining < 10 && AdsLoad) AdsLoad->SetActive(true);
    SpinTimeRemaining -= Time::deltaTime;
    if (SpinTimeTxt) SpinTimeTxt->text = FormatRemaining(SpinTimeRemaining);
    // The frame that passes zero still ends here; the offer opens on the next one.
    return;
  }
  Debug::Log("DEbug");
  if (FreeCashPanel) FreeCashPanel->SetActive(true);
  const int pick = Random::Range(0, 6);
  // The pick does not depend on the list's size, so a scene with fewer offers can miss; the panel
  // then opens without an offer and the error is logged.
  if (pick < static_cast<int>(MyOffers.size())) {
    if (MyOffers[static_cast<size_t>(pick)]) MyOffers[static_cast<size_t>(pick)]->SetActive(true);
  } else {
    Debug::LogError(fmt::format("AutoAdWithSpin: offer {} is not in the scene ({} offers)", pick,
                                MyOffers.size()));
  }
  if (AdsLoad) AdsLoad->SetActive(false);
  SpinTimeRemaining = 0;
  // On foot, the parked car is left as it is.
  if (!PlayerOnFoot()) SetCarFrozen(true);
  SpinTimerIsRuning = false;
  StopNormalGameTime = true;
}

void AutoAdWithSpin::Back() {
  SpinTimeRemaining = 45;
  SpinTimerIsRuning = true;
  if (!PlayerOnFoot()) SetCarFrozen(false);
  StopNormalGameTime = false;
}

void AutoAdWithSpin::SimpleBack() {
  SpinTimeRemaining = 45;
  SpinTimerIsRuning = true;
  SetCarFrozen(false);
  // Which offer was picked is not stored, so all are hidden.
  for (const Ref<GameObject>& offer : MyOffers)
    if (offer) offer->SetActive(false);
}

void AutoAdWithSpin::ResetspinTimer() {
  // Play resumes before the ad is requested, so a missing Handler cannot leave the car frozen.
  Back();
  if (Handler) Handler->ShowInterstitial();
}

void AutoAdWithSpin::AfterAd() {
  if (FreeCashPanel) FreeCashPanel->SetActive(false);
  SimpleBack();
}

// Closes the panel and offers first, then asks for the interstitial, so they are gone whether or
// not an ad manager was found.
void AutoAdWithSpin::OfferPanelAd() {
  AfterAd();
  if (Handler) Handler->ShowInterstitial();
}

}  // namespace tv
