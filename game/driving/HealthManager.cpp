/*
 * Turns crashes into lost bar fill, wrecks the car when the bar runs out and runs the repair and
 * fail panels. GotHit leads to FullyDamaged, which shows RepairPanel a second later. Both the cash
 * and the ad repair end in RepairAfterAdd, which undoes the wreck. While a panel is up, the
 * count-down in AutoAdWithSpin is held through its shared flags.
 */
#include "game/driving/HealthManager.h"

#include <fmt/format.h>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/io/Debug.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/physics/Rigidbody.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "game/gameplay/AutoAdWithSpin.h"
#include "game/gameplay/MiniGameController.h"
#include "game/gameplay/ScoreManager.h"
#include "game/garage/CarBodiesHolder.h"
#include "game/monetisation/AdManager.h"
#include "game/profile/PlayerInventory.h"
#include "platform/vehicle/CarController.h"

namespace tv {

namespace {
bool OpenWorld() { return PlayerPrefs::GetInt("Mode") == 2; }

// Panels hold the free-cash count-down; in the open world they also hold the level timer.
void HoldCountDown(bool hold) {
  AutoAdWithSpin* a = AutoAdWithSpin::instance.get();
  if (!a) return;
  // The flags have opposite senses: one says the timer runs, the other that time is stopped.
  a->SpinTimerIsRuning = !hold;
  if (OpenWorld()) a->StopNormalGameTime = hold;
}
}  // namespace

void HealthManager::Reflect(Reflector<HealthManager>& r) {
  TV_FIELD(r, HealthBarFiller);
  TV_FIELD(r, CurrentCarHealthPoints);
  TV_FIELD(r, canRecieveDamage);
  TV_FIELD(r, timer);
  TV_FIELD(r, timeout);
  TV_FIELD(r, GameOverFlash);
  TV_FIELD(r, RepairPanel);
  TV_FIELD(r, failPanel);
  TV_FIELD(r, NotEnough);
  TV_FIELD(r, OnTimeRepair);
  TV_OP(r, GotHit);
  TV_OP(r, FullyDamaged);
  TV_OP(r, MyPanelActive);
  TV_OP(r, RepairOnCash);
  TV_OP(r, RepairOnAdd);
  TV_OP(r, DamageFail);
  TV_OP(r, RepairAfterAdd);
  TV_OP(r, Respawn);
  TV_OP(r, fail);
  TV_OP(r, failpan);
  TV_OP(r, Off);
}

void HealthManager::Awake() { ClaimInstance(Instance, this); }

void HealthManager::Start() { CurrentCarHealthPoints = 5; }

void HealthManager::Update() {
  // The grace time counts game time, so slow motion stretches it. Timer and timeout start equal,
  // so the first crash counts at once.
  if (timer < timeout)
    timer += Time::deltaTime;
  else
    canRecieveDamage = true;
}

void HealthManager::GotHit() {
  // Zero points would make the division below fail, and a crash within the grace time costs
  // nothing.
  if (CurrentCarHealthPoints == 0 || !canRecieveDamage) return;
  Image* bar = HealthBarFiller.get();
  if (bar)
    if (Animator* a = bar->GetComponent<Animator>()) a->SetTrigger("Red");
  // The points are a float, so 5 gives 0.2 a crash and five crashes empty a full bar; after a
  // repair 10 gives 0.1.
  const float share = 1 / CurrentCarHealthPoints;
  if (bar) bar->SetFillAmount(bar->fillAmount() - share);
  Debug::Log(fmt::format("Health ratio: {}", share));
  timer = 0;
  canRecieveDamage = false;
  if (CarController* car = CarController::ActivePlayerVehicle(); car && car->speed() > 80)
    if (ScoreManager* score = ScoreManager::instance.get()) score->DropScore();
  // Repeated float subtraction may not land exactly on zero, so anything up to 0.05 counts as
  // empty. That is below the smallest share of 0.1, so no whole hit is lost.
  if (bar && bar->fillAmount() <= 0.05f && !OnTimeRepair) {
    Debug::Log(fmt::format("fillAmount{}", bar->fillAmount()));
    Debug::Log(fmt::format("CurrentCarHealthPoints{}", CurrentCarHealthPoints));
    FullyDamaged();
    // Must follow FullyDamaged, which clears the flag; set earlier, it would be lost and the next
    // counted crash would wreck the car again.
    OnTimeRepair = true;
  }
}

void HealthManager::FullyDamaged() {
  Debug::Log("Repair");
  if (GameOverFlash) GameOverFlash->SetActive(true);
  // The high drag slows the wreck down; RepairAfterAdd brings it back to 0.05.
  if (CarController* car = CarController::ActivePlayerVehicle())
    if (Rigidbody* rb = car->rigid()) rb->SetDrag(5.5f);
  if (CarBodiesHolder* b = CarBodiesHolder::instance.get()) b->SwitchFromNormalToDamaged();
  Invoke("MyPanelActive", 1);
  OnTimeRepair = false;
}

void HealthManager::MyPanelActive() {
  if (RepairPanel) RepairPanel->SetActive(true);
  HoldCountDown(true);
}

// Restores everything the wreck changed: count-down, bar, bodywork, control and drag. OnTimeRepair
// is cleared so that the next empty bar can wreck the car again.
void HealthManager::RepairAfterAdd() {
  HoldCountDown(false);
  CurrentCarHealthPoints = 10;
  canRecieveDamage = true;
  if (RepairPanel) RepairPanel->SetActive(false);
  if (HealthBarFiller) HealthBarFiller->SetFillAmount(1);
  // The walking character is tagged "Player" too; the car is the one with a controller.
  for (GameObject* player : GameObject::FindGameObjectsWithTag("Player")) {
    CarController* c = player->GetComponent<CarController>();
    if (!c) continue;
    if (CarBodiesHolder* b = player->GetComponent<CarBodiesHolder>())
      b->SwitchFromDamagedToNormal();
    c->canControl = true;
    break;
  }
  if (CarController* car = CarController::ActivePlayerVehicle())
    if (Rigidbody* rb = car->rigid()) rb->SetDrag(0.05f);
  Respawn();
  OnTimeRepair = false;
}

void HealthManager::RepairOnCash() {
  PlayerInventory* inv = PlayerInventory::Instance.get();
  // Exactly 500 is enough. The cash is taken before the gameplay display is refreshed, so the
  // display can show the new amount.
  if (inv && inv->GetCash() >= 500) {
    inv->UpdateCash(-500);
    if (MiniGameController* mgc = MiniGameController::Instance.get()) mgc->UpdateGamePlayCash();
    RepairAfterAdd();
    return;
  }
  // While the notice is up, further presses do nothing, so they cannot queue extra Off calls.
  if (NotEnough && !NotEnough->activeSelf()) {
    NotEnough->SetActive(true);
    Invoke("Off", 1);
  }
}

// The repair comes first and does not depend on an AdManager being found.
void HealthManager::RepairOnAdd() {
  RepairAfterAdd();
  if (AdManager* ads = FindObjectOfType<AdManager>()) ads->ShowInterstitial();
}

void HealthManager::DamageFail() { Invoke("fail", 1); }

void HealthManager::fail() {
  failpan();
  if (AdManager* ads = FindObjectOfType<AdManager>()) ads->ShowInterstitial();
}

// Holds the count-down again and swaps the repair panel for the fail panel, so the two are not up
// together.
void HealthManager::failpan() {
  HoldCountDown(true);
  if (RepairPanel) RepairPanel->SetActive(false);
  if (failPanel) failPanel->SetActive(true);
}

void HealthManager::Respawn() {
  // Adds back one crash's share, 0.1 at 10 points; the guard keeps zero points out of the
  // division.
  if (!HealthBarFiller || CurrentCarHealthPoints == 0) return;
  HealthBarFiller->SetFillAmount(HealthBarFiller->fillAmount() + 1 / CurrentCarHealthPoints);
}

void HealthManager::Off() {
  if (NotEnough) NotEnough->SetActive(false);
}

}  // namespace tv
