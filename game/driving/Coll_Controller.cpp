/*
 * Runs the fuel, coin and nitro rewards around one shared instance. A Panel method shows one offer
 * button; when that button is hidden, it calls back for the small Single reward unless the
 * matching Coll_ flag is set. Update watches the tank and opens the refill panel, and a refill or
 * giving up closes it and restores drag and time scale. Cash lives in PlayerInventory, nitro
 * charges in PlayerPrefs.
 */
#include "game/driving/Coll_Controller.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/physics/Rigidbody.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "game/driving/HealthManager.h"
#include "game/gameplay/AutoAdWithSpin.h"
#include "game/gameplay/MiniGameController.h"
#include "game/gameplay/ScenesController.h"
#include "game/monetisation/AdManager.h"
#include "game/profile/PlayerInventory.h"
#include "platform/packages/UIParticle.h"
#include "platform/vehicle/CarController.h"

namespace tv {

namespace {
void Show(const Ref<GameObject>& go, bool on) {
  if (go) go->SetActive(on);
}
void PlayEffect(const Ref<UIParticle>& fx) {
  if (fx) fx->Play();
}
// Accepts a null car, so callers can pass on the result of TakePlayer unchecked.
void SetDrag(CarController* car, float drag) {
  if (!car) return;
  if (Rigidbody* rb = car->rigid()) rb->SetDrag(drag);
}
// Stops or restarts the spin timer around the refill panel. The normal game clock is touched only
// when Mode is 2.
void HoldCountDown(bool hold) {
  AutoAdWithSpin* a = AutoAdWithSpin::instance.get();
  if (!a) return;
  a->SpinTimerIsRuning = !hold;
  if (PlayerPrefs::GetInt("Mode") == 2) a->StopNormalGameTime = hold;
}
void RefreshCash() {
  if (MiniGameController* mgc = MiniGameController::Instance.get()) mgc->UpdateGamePlayCash();
}
void Interstitial() {
  if (AdManager* ads = FindObjectOfType<AdManager>()) ads->ShowInterstitial();
}
}  // namespace

void Coll_Controller::Reflect(Reflector<Coll_Controller>& r) {
  TV_FIELD(r, NosBtn);
  TV_FIELD(r, CoinBtn);
  TV_FIELD(r, fuelBtn);
  TV_FIELD(r, FuelReFillPanel);
  TV_FIELD(r, NotEnough);
  TV_FIELD(r, CoinAddEffect);
  TV_FIELD(r, NosAddEffect);
  TV_FIELD(r, FuelAddEffect);
  TV_FIELD(r, FuelFillImage);
  TV_FIELD(r, Player);
  TV_FIELD(r, OnetimeFill);
  TV_FIELD(r, Coll_fuel);
  TV_FIELD(r, Coll_Cash);
  TV_FIELD(r, Coll_Nos);
  TV_OP(r, FuelPanel);
  TV_OP(r, CoinPanel);
  TV_OP(r, NosPanel);
  TV_OP(r, FuelAddition);
  TV_OP(r, CoinAddition);
  TV_OP(r, NosAddition);
  TV_OP(r, FuelAfterAd);
  TV_OP(r, CoinAfterAd);
  TV_OP(r, NosAfterAd);
  TV_OP(r, FuelSingle);
  TV_OP(r, CoinSingle);
  TV_OP(r, NosSingle);
  TV_OP(r, FuelRefillOnCash);
  TV_OP(r, fuelPanelOffLevelFail);
  TV_OP(r, FreeCashOnAd);
  TV_OP(r, FreeCashAfterAd);
  TV_OP(r, FuelRefillPanelActive);
  TV_OP(r, Off);
}

void Coll_Controller::Awake() { ClaimInstance(Instance, this); }

// Keeps a car that is already set, otherwise tries the spawned one again at each call. The result
// is null until a car with a CarController exists, so callers must check it.
CarController* Coll_Controller::TakePlayer() {
  if (!Player)
    if (ScenesController* sc = ScenesController::Instance.get())
      if (GameObject* temp = sc->tempCar.get()) Player = temp->GetComponent<CarController>();
  return Player.get();
}

// A career car is spawned without a car entry, so nothing hands it over: the spawned car is
// watched when no car was set.
void Coll_Controller::Update() {
  CarController* car = TakePlayer();
  if (!car) return;
  // The capacity check prevents a division by zero. With a capacity of 62, a refill to 100 gives a
  // ratio of about 1.6 here.
  if (FuelFillImage && car->fuelTankCapacity > 0)
    FuelFillImage->SetFillAmount(car->fuelTank / car->fuelTankCapacity);
  // OnetimeFill is a latch: without it the panel would be opened again on every frame with an
  // empty tank. FuelAfterAd and FuelRefillOnCash clear it.
  if (car->fuelTank <= 0 && !OnetimeFill) {
    FuelRefillPanelActive();
    OnetimeFill = true;
  }
}

// Hiding the other two buttons runs their OnDisable, so an offer that was still open is settled
// there before it disappears.
void Coll_Controller::FuelPanel() {
  Show(fuelBtn, true);
  Show(CoinBtn, false);
  Show(NosBtn, false);
}
void Coll_Controller::CoinPanel() {
  Show(CoinBtn, true);
  Show(fuelBtn, false);
  Show(NosBtn, false);
}
void Coll_Controller::NosPanel() {
  Show(NosBtn, true);
  Show(fuelBtn, false);
  Show(CoinBtn, false);
}

// The reward is granted first and the interstitial requested after it, so the payout does not
// depend on an AdManager being present. The coin and nitro versions keep the same order.
void Coll_Controller::FuelAddition() {
  FuelAfterAd();
  Interstitial();
}
void Coll_Controller::CoinAddition() {
  CoinAfterAd();
  Interstitial();
}
void Coll_Controller::NosAddition() {
  NosAfterAd();
  Interstitial();
}

void Coll_Controller::FuelAfterAd() {
  CarController* car = TakePlayer();
  HoldCountDown(false);
  Show(FuelReFillPanel, false);
  Time::timeScale = 1;
  PlayEffect(FuelAddEffect);
  // Undoes the drag of 10 that FuelRefillPanelActive put on the car.
  SetDrag(car, 0.05f);
  if (car) {
    car->fuelTank = 100;
    car->StartEngine();
    car->canControl = true;
  }
  OnetimeFill = false;
  // Must be set before the button is hidden: the button's OnDisable reads this flag and would
  // otherwise add the small fuel reward on top.
  Coll_fuel = true;
  Show(fuelBtn, false);
}

void Coll_Controller::CoinAfterAd() {
  if (PlayerInventory* inv = PlayerInventory::Instance.get()) inv->UpdateCash(100);
  RefreshCash();
  PlayEffect(CoinAddEffect);
  // Set before hiding for the same reason as Coll_fuel: 100 cash is paid here, and CoinSingle
  // would add another 10.
  Coll_Cash = true;
  Show(CoinBtn, false);
}

void Coll_Controller::NosAfterAd() {
  PlayEffect(NosAddEffect);
  // Two charges, against one from NosSingle. A missing key reads as 0, so the first reward stores
  // 2.
  PlayerPrefs::SetInt("nitro", PlayerPrefs::GetInt("nitro") + 2);
  Coll_Nos = true;
  Show(NosBtn, false);
}

void Coll_Controller::FuelSingle() {
  CarController* car = TakePlayer();
  PlayEffect(FuelAddEffect);
  if (car) car->fuelTank += 20;
  Coll_fuel = false;
  SetDrag(car, 0.05f);
}

void Coll_Controller::CoinSingle() {
  if (PlayerInventory* inv = PlayerInventory::Instance.get()) inv->UpdateCash(10);
  RefreshCash();
  PlayEffect(CoinAddEffect);
}

void Coll_Controller::NosSingle() {
  PlayEffect(NosAddEffect);
  PlayerPrefs::SetInt("nitro", PlayerPrefs::GetInt("nitro") + 1);
  Coll_Nos = false;
}

void Coll_Controller::FuelRefillOnCash() {
  CarController* car = TakePlayer();
  PlayerInventory* inv = PlayerInventory::Instance.get();
  // Exactly 500 is enough. A missing inventory takes the same path as too little cash.
  if (inv && inv->GetCash() >= 500) {
    OnetimeFill = false;
    HoldCountDown(false);
    inv->UpdateCash(-500);
    RefreshCash();
    if (car) {
      car->fuelTank = 100;
      car->canControl = true;
    }
    SetDrag(car, 0.05f);
    if (car) car->StartEngine();
    Show(FuelReFillPanel, false);
    Time::timeScale = 1;
    PlayEffect(FuelAddEffect);
    return;
  }
  // The notice hides itself after one second. The activeSelf test keeps repeated presses from
  // scheduling more Off calls while it is showing.
  if (NotEnough && !NotEnough->activeSelf()) {
    NotEnough->SetActive(true);
    Invoke("Off", 1);
  }
}

void Coll_Controller::fuelPanelOffLevelFail() {
  CarController* car = TakePlayer();
  // The tank is still empty here, so the latch has to be set or the next Update would open the
  // panel again.
  OnetimeFill = true;
  Show(FuelReFillPanel, false);
  Time::timeScale = 1;
  SetDrag(car, 0.05f);
  if (HealthManager* h = HealthManager::Instance.get()) h->fail();
}

void Coll_Controller::FreeCashOnAd() {
  FreeCashAfterAd();
  Interstitial();
}

void Coll_Controller::FreeCashAfterAd() {
  PlayEffect(CoinAddEffect);
  if (PlayerInventory* inv = PlayerInventory::Instance.get()) inv->UpdateCash(200);
  RefreshCash();
}

// Holds the car back with heavy drag while the panel is open. It does not set OnetimeFill itself;
// Update does that after the call.
void Coll_Controller::FuelRefillPanelActive() {
  HoldCountDown(true);
  CarController* car = TakePlayer();
  SetDrag(car, 10);
  Show(FuelReFillPanel, true);
}

void Coll_Controller::Off() { Show(NotEnough, false); }

}  // namespace tv
