/*
 * Decides from the saved mode whether the player begins driving or on foot, and later swaps
 * between the two. Entering hides a parked copy and spawns a drivable car in its pose; leaving
 * moves a parked copy to the car's pose and gets rid of the car. tempCar and the shared car index
 * link these steps, so both must still describe the current car when it is left. A switch raises
 * the fader and starts DelayCarEnable, which finishes the work after a delay and lowers the fader
 * again.
 */
#include "game/gameplay/ScenesController.h"

#include <fmt/format.h>

#include "engine/core/Prefab.h"
#include "engine/core/World.h"
#include "engine/io/Debug.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/driving/Coll_Controller.h"
#include "game/driving/DriveButton.h"
#include "game/driving/HealthManager.h"
#include "game/gameplay/AutoAdWithSpin.h"
#include "game/gameplay/CarsHolder.h"
#include "game/gameplay/MiniGameController.h"
#include "game/gameplay/ScoreManager.h"
#include "game/gameplay/SharedObject.h"
#include "game/gameplay/levelmanagerb.h"
#include "game/garage/CarBodiesHolder.h"
#include "game/monetisation/AdManager.h"
#include "game/openworld/PhoneManager.h"
#include "game/profile/PlayerInventory.h"
#include "platform/analytics/Analytics.h"
#include "platform/character/ThirdPersonCamera.h"
#include "platform/traffic/TrafficSpawner.h"
#include "platform/vehicle/CarCamera.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/WheelCollider.h"

namespace tv {
namespace {
// Empty references are skipped, so a scene can leave out objects it does not use.
void Show(const Ref<GameObject>& go, bool on) {
  if (go) go->SetActive(on);
}

// Without the shared object the index reads as 0, the first catalogue entry, and SetCarIndex
// stores nothing.
int CarIndex() { return SharedObject::Instance ? SharedObject::Instance->CarIndex : 0; }
void SetCarIndex(int i) {
  if (SharedObject::Instance) SharedObject::Instance->CarIndex = i;
}

void FillHealthBar() {
  if (HealthManager::Instance && HealthManager::Instance->HealthBarFiller)
    HealthManager::Instance->HealthBarFiller->SetFillAmount(1.0f);
}

bool PauseHoldsTimer() {
  return MiniGameController::Instance && MiniGameController::Instance->PausePanelShown();
}

CarsHolder* Catalogue() {
  // The catalogue sits on the gameplay controller's object and is found through it.
  if (MiniGameController::Instance)
    if (auto* h = MiniGameController::Instance->GetComponent<CarsHolder>()) return h;
  return FindObjectOfType<CarsHolder>(true);
}
}  // namespace

void ScenesController::Reflect(Reflector<ScenesController>& r) {
  // Its first update sets the car up; the gameplay controller's first update reads it.
  r.ExecutionOrder(-100);
  TV_FIELD(r, GameplayCanvasObject);
  TV_FIELD(r, CarPos);
  TV_FIELD(r, GameplayCamera);
  TV_FIELD(r, ScoreManagerObject);
  TV_FIELD(r, tempCar);
  TV_FIELD(r, minutes);
  TV_FIELD(r, seconds);
  TV_FIELD(r, time);
  TV_FIELD(r, isTimerEnabled);
  TV_FIELD(r, TimerPaused);
  TV_FIELD(r, LevelTime);
  TV_FIELD(r, Timer_txt);
  TV_FIELD(r, tmers_Active);
  TV_FIELD(r, objective_test);
  TV_FIELD(r, objective_FreeMode);
  TV_FIELD(r, ResetButton);
  TV_FIELD(r, TargetScoreText);
  TV_FIELD(r, TartGetScore);
  TV_FIELD(r, Env);
  TV_FIELD(r, Collectables);
  TV_FIELD(r, TpsCharacter);
  TV_FIELD(r, TpsCam);
  TV_FIELD(r, TpsCanvas);
  TV_FIELD(r, CarStuff);
  TV_FIELD(r, Fader);
  TV_FIELD(r, DummyCars);
  TV_FIELD(r, CarExitButton);
  TV_FIELD(r, switchHoldButton);
  TV_FIELD(r, isTPSChar);
  TV_FIELD(r, DummyCarsParent);
  TV_FIELD(r, My_spawner);
  TV_FIELD(r, CharCam);
  TV_FIELD(r, CarCam);
  TV_OP(r, SetControls);
  TV_OP(r, SetControlNew);
  TV_OP(r, SpawnMode);
  TV_OP(r, GameTimer);
  TV_OP(r, ChangeAlphaofCanves);
  TV_OP(r, DelayedAttachments);
  TV_OP(r, WatchAd);
  TV_OP(r, Rew);
  TV_OP(r, ok);
  TV_OP(r, SetTrafficTarget);
  TV_OP(r, SetTrafficTargetChar);
}

void ScenesController::Awake() {
  ClaimInstance(Instance, this, InstancePolicy::FirstWins);
  Show(Env, true);
}

void ScenesController::Start() {
  // A duplicate that lost the claim in Awake must not spawn a second car.
  if (Instance.get() != this) return;
  // Mode 1 drives at once and modes 2 to 5 start on foot. Other values, including the default 0,
  // set nothing up.
  const int mode = PlayerPrefs::GetInt("Mode", 0);
  if (mode == 1)
    CareerSetUp();
  else if (mode == 2)
    OnFootSetUp(2);
  else if (mode >= 3 && mode <= 5)
    SpawnMode();
}

// Returns null and logs when the index is outside the catalogue. In that case tempCar keeps its
// earlier value, so callers must test the result and not tempCar.
GameObject* ScenesController::SpawnCar(int index, const Vector3& position,
                                       const Quaternion& rotation) {
  CarsHolder* holder = Catalogue();
  if (!holder || index < 0 || index >= static_cast<int>(holder->cars.size())) {
    Debug::LogError(fmt::format("ScenesController: car {} is not in the catalogue ({} cars)", index,
                                holder ? holder->cars.size() : 0));
    return nullptr;
  }
  GameObject* car = Instantiate(holder->cars[static_cast<size_t>(index)].name, position, rotation);
  tempCar = car;
  return car;
}

// An index out of range is logged, while an empty slot within range gives null silently. Callers
// have to handle null in both cases.
GameObject* ScenesController::DummyAt(int index) const {
  if (index < 0 || index >= static_cast<int>(DummyCars.size())) {
    Debug::LogError(fmt::format("ScenesController: no parked car {} ({} in the scene)", index,
                                DummyCars.size()));
    return nullptr;
  }
  return DummyCars[static_cast<size_t>(index)].get();
}

// The car camera follows the car and the drift counter scores it.
void ScenesController::HandCarOver(GameObject* car) {
  // A null car or one without a controller passes a null target to the camera, so callers hand
  // over only a car that did spawn.
  auto* controller = car ? car->GetComponent<CarController>() : nullptr;
  if (GameplayCamera)
    if (auto* camera = GameplayCamera->GetComponent<CarCamera>()) camera->SetTarget(controller);
  ScoreManager* scorer = ScoreManagerObject ? ScoreManagerObject->GetComponent<ScoreManager>()
                                            : ScoreManager::instance.get();
  if (scorer) scorer->PlayerCar = car;
}

// The career car is active from the spawn on, with no fader or DelayCarEnable. If the level has no
// spawn point, the error is logged and the HUD still comes up, without a car.
void ScenesController::CareerSetUp() {
  Show(TpsCharacter, false);
  Show(TpsCam, false);
  Show(TpsCanvas, false);
  Show(CarExitButton, false);
  isTPSChar = false;
  Show(TartGetScore, true);

  const int levelNo = PlayerPrefs::GetInt("levelNo", 0);
  levelmanagerb* levels = levelmanagerb::instance.get();
  GameObject* spawn = nullptr;
  if (levels && levelNo >= 0 && levelNo < static_cast<int>(levels->SpawnPoints.size()))
    spawn = levels->SpawnPoints[static_cast<size_t>(levelNo)].get();
  if (!spawn) {
    Debug::LogError(fmt::format("ScenesController: no spawn point for level {}", levelNo));
  } else if (GameObject* car = SpawnCar(CarIndex(), spawn->transform()->position(),
                                        spawn->transform()->rotation())) {
    HandCarOver(car);
  }

  Show(GameplayCanvasObject, true);
  FillHealthBar();
  Show(Collectables, true);
  Show(DummyCarsParent, false);
}

void ScenesController::SpawnMode() { OnFootSetUp(PlayerPrefs::GetInt("Mode", 0)); }

// The chosen car is spawned at CarPos, its pose is copied to the parked copy, and the spawned car
// is then hidden and later destroyed by the coroutine. What stays in the scene for the player to
// walk up to is the parked copy.
void ScenesController::OnFootSetUp(int mode) {
  Show(TartGetScore, false);
  Show(ResetButton, false);
  Show(TargetScoreText, false);
  Show(TpsCharacter, true);
  Show(TpsCam, true);
  Show(GameplayCamera, true);

  const bool timed = PlayerPrefs::GetInt("timing", 0) == 1;
  if (timed) {
    Show(objective_test, true);
    Show(tmers_Active, true);
    if (isTimerEnabled) {
      // The direct call makes the first tick happen now and the repeats follow a second later. A
      // level of 60 seconds therefore shows 00:59 straight away.
      GameTimer();
      InvokeRepeating("GameTimer", 1.0f, 1.0f);
    }
  } else {
    Show(objective_test, false);
    Show(tmers_Active, false);
    Show(objective_FreeMode, true);
    if (AdManager* ads = FindObjectOfType<AdManager>()) ads->showingMRECBanner();
  }

  const int index = CarIndex();
  GameObject* car = nullptr;
  if (CarPos)
    car = SpawnCar(index, CarPos->transform()->position(), CarPos->transform()->rotation());
  if (car) {
    HandCarOver(car);
    if (mode == 2 && timed) Debug::Log("Testing" + car->name());
  }

  Show(GameplayCanvasObject, true);
  FillHealthBar();

  Show(Fader, true);
  Show(GameplayCamera, false);
  Show(CarStuff, false);
  if (car) car->SetActive(false);
  // For index 0 the first parked copy is the chosen one and has to stay. For a higher index it is
  // hidden, and DummyAt supplies the one to show.
  if (index > 0) Show(DummyCars.empty() ? Ref<GameObject>() : DummyCars[0], false);
  if (car) {
    // Copying the pose needs the spawned car, so without one no parked copy is placed.
    if (GameObject* parked = DummyAt(index)) {
      parked->transform()->SetPositionAndRotation(car->transform()->position(),
                                                  car->transform()->rotation());
      parked->SetActive(true);
      // The first child is the marker that EnterCar also switches off; LeaveCar switches it on
      // once the player has got out.
      if (parked->transform()->childCount() > 0)
        parked->transform()->GetChild(0)->gameObject->SetActive(false);
    }
  }
  // With a delay of 3 the hidden car is switched off again at 1.5 seconds, then destroyed as the
  // fader goes at 3.
  StartCoroutine(DelayCarEnable(3.0f, false));

  Show(TpsCharacter, true);
  Show(TpsCam, true);
  Show(TpsCanvas, true);
  isTPSChar = true;
  Show(Collectables, false);
}

// Enters the parked car of the current index; SetControlNew enters a summoned one. Both leave a
// car in the same way.
void ScenesController::SetControls(bool isCar) {
  if (isCar)
    EnterCar(false);
  else
    LeaveCar();
}

void ScenesController::SetControlNew(bool isCar) {
  if (isCar)
    EnterCar(true);
  else
    LeaveCar();
}

void ScenesController::EnterCar(bool summoned) {
  Show(Fader, true);
  const int k = CarIndex();
  // A summoned car's index may name no parked copy; only a parked car's must.
  GameObject* parked = nullptr;
  if (!summoned)
    parked = DummyAt(k);
  else if (k >= 0 && k < static_cast<int>(DummyCars.size()))
    parked = DummyCars[static_cast<size_t>(k)].get();
  GameObject* marker = parked && parked->transform()->childCount() > 0
                           ? parked->transform()->GetChild(0)->gameObject
                           : nullptr;
  // Both states are remembered before hiding, because a failed spawn further down has to put them
  // back exactly as they were.
  const bool parkedShown = parked && parked->activeSelf();
  const bool markerShown = marker && marker->activeSelf();
  if (marker) marker->SetActive(false);
  // The copy goes before the real car is spawned in the same pose, so the two do not stand inside
  // each other.
  if (parked) parked->SetActive(false);

  int index = k;
  // Index 14 becomes 3 here, and a summoned 24 also becomes 3 on the next line. The ranges do not
  // overlap after the first subtraction, since 11..20 turns into 0..9, so no index is reduced
  // twice.
  if (index >= 11 && index <= 20) index -= 11;  // parked cars 11..20 are copies of models 0..9
  if (summoned && index >= 21 && index <= 30) index -= 21;  // summonable 21..30 likewise
  // The reduced index is what LeaveCar reads later: entering parked copy 14 stores 3, and getting
  // out places DummyCars[3] where the car stopped.
  SetCarIndex(index);

  // A parked copy is entered where it stands; a summoned car comes at the phone's point.
  Transform* at = nullptr;
  // Without a point or a parked copy, at stays null and no spawn is tried, which leads to the same
  // undo path as a failed spawn.
  if (summoned) {
    if (PhoneManager::instance) at = PhoneManager::instance->transformToInstantiateProduct.get();
    if (!at) Debug::LogError("ScenesController: no summoning point for the car");
  } else if (parked) {
    at = parked->transform();
  }
  GameObject* car = at ? SpawnCar(index, at->position(), at->rotation()) : nullptr;
  if (!car) {
    // Nothing to drive: the player stays on foot and the parked copy stays as it was.
    if (marker) marker->SetActive(markerShown);
    if (parked) parked->SetActive(parkedShown);
    Show(Fader, false);
    return;
  }

  auto* controller = car->GetComponent<CarController>();
  // The gameplay controller keeps its own references to the car, so they are replaced with the new
  // one at each entry.
  if (MiniGameController::Instance) {
    MiniGameController::Instance->carController = controller;
    MiniGameController::Instance->player = car;
  }
  HandCarOver(car);
  // Started after SpawnCar has set tempCar, since the coroutine works on the car it finds there.
  // It switches the car on after half a second and drops the fader after a full one.
  StartCoroutine(DelayCarEnable(1.0f, true));

  Show(GameplayCamera, true);
  Show(CarStuff, true);
  Show(TpsCharacter, false);
  Show(TpsCam, false);
  Show(TpsCanvas, false);
  isTPSChar = false;
  // Traffic is now measured from the car's camera; LeaveCar gives it back to the walking camera.
  SetTrafficTarget();
  Show(Collectables, true);
  if (!summoned) Analytics::LogEvent("Gp_CarEnter" + car->name());
}

// The car's pose is read for the parked copy and for the player before the car is hidden. Without
// a current car those steps are skipped, but the view still changes to walking.
void ScenesController::LeaveCar() {
  Show(Fader, true);
  Show(GameplayCamera, false);
  Show(CarStuff, false);

  GameObject* car = tempCar.get();
  if (car) {
    // The parked copy takes over the car's place, so that the car seems to stay where it was left.
    if (GameObject* parked = DummyAt(CarIndex())) {
      parked->transform()->SetPositionAndRotation(car->transform()->position(),
                                                  car->transform()->rotation());
      if (parked->transform()->childCount() > 0)
        parked->transform()->GetChild(0)->gameObject->SetActive(true);
      parked->SetActive(true);
    }
    if (TpsCharacter) {
      // Only the yaw is taken over, so a car on a slope does not tilt the player: angles of (10,
      // 90, 5) give (0, 90, 0).
      const float yaw = EulerAngles(car->transform()->localRotation()).y;
      TpsCharacter->transform()->SetRotation(Euler({0, yaw, 0}));
    }
    auto* bodies = car->GetComponent<CarBodiesHolder>();
    // The exit point moves with the car, so it is read after the drive. A car without one leaves
    // the player at the position held before entering.
    if (bodies && bodies->CarExitChecker) {
      const Vector3 exit = bodies->CarExitChecker->transform()->position();
      Debug::Log(fmt::format("({:.2f}, {:.2f}, {:.2f})", exit.x, exit.y, exit.z));
      if (TpsCharacter) TpsCharacter->transform()->SetPosition(exit);
    }
    car->SetActive(false);
  }
  StartCoroutine(DelayCarEnable(1.0f, false));

  Show(TpsCharacter, true);
  Show(TpsCam, true);
  Show(TpsCanvas, true);
  isTPSChar = true;
  Show(Collectables, false);
  SetTrafficTargetChar();
  // The camera follows from behind just for the switch; DelayCarEnable turns this off again when
  // its delay is over.
  SetFollowBehind(true);
}

void ScenesController::SetFollowBehind(bool on) {
  if (!TpsCam) return;
  if (auto* follow = TpsCam->GetComponent<ThirdPersonCamera>()) follow->SetFollowBehind(on);
}

// Ends a switch. It works on the car the switch was for: a quicker switch back must not hide or
// destroy the car that replaced it.
Routine ScenesController::DelayCarEnable(float delay, bool isEnable) {
  const Ref<GameObject> car = tempCar;
  // The delay is spent in two halves: with 1.0 the car changes state at 0.5 seconds and the rest
  // finishes at 1.0.
  co_await WaitForSeconds{delay * 0.5f};
  if (car) car->SetActive(isEnable);
  // The button counts as pressed during the second half and is released before the fader goes.
  if (switchHoldButton) switchHoldButton->pressing = true;
  co_await WaitForSeconds{delay * 0.5f};
  if (switchHoldButton) switchHoldButton->pressing = false;
  if (!isEnable) {
    SetFollowBehind(false);
    // The Ref is tested again after each wait, because the car may have been destroyed meanwhile.
    if (car) Destroy(car.get());
  } else {
    // The collision controller gets the car at the end of the switch, when the car has already
    // been active for half the delay.
    if (Coll_Controller::Instance && car)
      Coll_Controller::Instance->Player = car->GetComponent<CarController>();
    if (HealthManager::Instance) HealthManager::Instance->RepairAfterAdd();
  }
  Show(Fader, false);
}

// One call is one second of level time. A call that returns early costs no time, so the clock
// resumes at the same value.
void ScenesController::GameTimer() {
  if (AutoAdWithSpin::instance && AutoAdWithSpin::instance->StopNormalGameTime) return;
  if (TimerPaused) return;
  // The pause panel changes no time; the run's clock must not run out behind it.
  if (PauseHoldsTimer()) return;
  // The count may fall to -1 and then stays there. Zero is therefore seen on a single tick, and
  // the garage is loaded once.
  if (LevelTime >= 0) LevelTime -= 1;
  const int s = static_cast<int>(LevelTime);
  // A LevelTime of 125 drops to 124, giving 2 minutes and 4 seconds, shown as 02:04.
  seconds = s % 60;
  minutes = s / 60;
  time = fmt::format("{:02}:{:02}", minutes, seconds);
  if (Timer_txt) Timer_txt->text = time;
  // The text turns red from 15 seconds down to 1. The zero test is exact, so LevelTime must hold
  // whole seconds: 1.5 would go to 0.5 and then -0.5, missing it.
  if (LevelTime > 0 && LevelTime <= 15) {
    if (Timer_txt) Timer_txt->color = Color(1, 0, 0, 1);
  } else if (LevelTime == 0) {
    // Cleared before leaving, so a later on-foot set-up is untimed unless the setting is made
    // again.
    PlayerPrefs::SetInt("timing", 0);
    SceneManager::LoadScene("Garage");
  }
}

// Makes the HUD fully visible and able to take touches again. Alpha alone would show it without
// making its controls respond.
void ScenesController::ChangeAlphaofCanves() {
  if (!GameplayCanvasObject) return;
  auto* group = GameplayCanvasObject->GetComponent<CanvasGroup>();
  if (!group) return;
  group->SetAlpha(1.0f);
  group->interactable = true;
  group->blocksRaycasts = true;
}

void ScenesController::DelayedAttachments() {
  if (!tempCar || !SharedObject::Instance) return;
  // The shared suspension and camber values are set on each wheel before ReAlign is called on it.
  // Without a car or the shared object the wheels keep their own values.
  for (WheelCollider* wheel : tempCar->GetComponentsInChildren<WheelCollider>(true)) {
    wheel->SetSuspensionDistance(SharedObject::Instance->CarSuspension);
    wheel->SetCamber(SharedObject::Instance->CarCamber);
    wheel->ReAlign();
  }
}

void ScenesController::WatchAd() {
  AdManager* ads = FindObjectOfType<AdManager>();
  if (!ads) return;
  Ref<ScenesController> self(this);
  // The ad may outlast the scene, so the callback holds a Ref and gives the reward only if this
  // controller still exists.
  ads->ShowRewardedAd([self] {
    if (self) self->Rew();
  });
}

void ScenesController::Rew() {
  // The cash is added first, and the gameplay controller is told to update afterwards.
  if (PlayerInventory::Instance) PlayerInventory::Instance->UpdateCash(500);
  if (MiniGameController::Instance) MiniGameController::Instance->UpdateGamePlayCash();
}

void ScenesController::ok() {
  if (AdManager* ads = FindObjectOfType<AdManager>()) ads->ShowInterstitial();
}

// Used on entering a car, with SetTrafficTargetChar as its counterpart on leaving. If the spawner
// or the camera is missing, the previous reference camera stays.
void ScenesController::SetTrafficTarget() {
  if (My_spawner && CarCam) My_spawner->SetReferenceCamera(CarCam->transform);
}

void ScenesController::SetTrafficTargetChar() {
  if (My_spawner && CharCam) My_spawner->SetReferenceCamera(CharCam->transform);
}

}  // namespace tv
