/*
 * Runs a gameplay scene through one shared Instance. Start picks up the car from ScenesController,
 * and Update refreshes the cash texts and the nitro gauge. A run ends in FinalGameOver, which
 * settles it through AdsOverGame: the drift total becomes score and cash, goes to PlayerInventory
 * and is then cleared, with the result screen following after a delay. Rewarded ads lead to a
 * second chance or to more cash, the latter based on the EndingCash that settlement left behind.
 * The exits go through ShowLoading, which hands the scene name to LoadScene.
 */
#include "game/gameplay/MiniGameController.h"

#include <string>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/physics/Rigidbody.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/driving/DriveButton.h"
#include "game/driving/HealthManager.h"
#include "game/driving/nosController.h"
#include "game/gameplay/AutoAdWithSpin.h"
#include "game/gameplay/LoadScene.h"
#include "game/gameplay/MusicPlayers.h"
#include "game/gameplay/ScenesController.h"
#include "game/gameplay/ScoreManager.h"
#include "game/gameplay/SharedObject.h"
#include "game/garage/CarBodiesHolder.h"
#include "game/monetisation/AdManager.h"
#include "game/monetisation/VideoAd.h"
#include "game/profile/PlayerInventory.h"
#include "platform/analytics/Analytics.h"
#include "platform/vehicle/CarController.h"

namespace tv {
namespace {
// Scene references may be left unassigned; this and SetText skip an empty one, so callers need no
// check of their own.
void Show(const Ref<GameObject>& go, bool on) {
  if (go) go->SetActive(on);
}
void SetText(const Ref<Text>& t, const std::string& s) {
  if (t) t->text = s;
}
void SetCountDownRunning(bool on) {
  if (AutoAdWithSpin::instance) AutoAdWithSpin::instance->SpinTimerIsRuning = on;
}
void HideGameOverFlash() {
  if (HealthManager::Instance) Show(HealthManager::Instance->GameOverFlash, false);
}
}  // namespace

void MiniGameController::Reflect(Reflector<MiniGameController>& r) {
  TV_FIELD(r, SaveMePopup);
  TV_FIELD(r, ResultScreen);
  TV_FIELD(r, effect);
  TV_FIELD(r, cam);
  TV_FIELD(r, HScore);
  TV_FIELD(r, EndingCashText);
  TV_FIELD(r, TopSpeedScoreTxt);
  TV_FIELD(r, EndingScore);
  TV_FIELD(r, EndingCash);
  TV_FIELD(r, isSecondChanceConsumed);
  TV_FIELD(r, DoubleCoinsButton);
  TV_FIELD(r, PauseMenu);
  TV_FIELD(r, TotalGamePlaycash);
  TV_FIELD(r, WheelCashcash);
  TV_FIELD(r, carController);
  TV_FIELD(r, player);
  TV_FIELD(r, LoadingCanvasObject);
  TV_FIELD(r, SimpleLoading);
  TV_FIELD(r, Scene);
  TV_FIELD(r, nitroButton);
  TV_FIELD(r, FillableNitro);
  TV_FIELD(r, trials);
  TV_FIELD(r, AdsHandler);
  TV_FIELD(r, TargetScore);
  TV_OP(r, UpdateGamePlayCash);
  TV_OP(r, MyPlayer);
  TV_OP(r, DisplayPauseMenu);
  TV_OP(r, pause);
  TV_OP(r, RemovePauseMenu);
  TV_OP(r, GameOver);
  TV_OP(r, FinalGameOver);
  TV_OP(r, DelayedSaveMeOrResultPopup);
  TV_OP(r, AdsOverGame);
  TV_OP(r, DelayedResultScreenDisplay);
  TV_OP(r, ValuesReset);
  TV_OP(r, SecondChance);
  TV_OP(r, SecondChanceVideoSuccess);
  TV_OP(r, DoubleCoins);
  TV_OP(r, DoubleCoinsSuccess);
  TV_OP(r, _two_x);
  TV_OP(r, _three_x);
  TV_OP(r, _Four_x);
  TV_OP(r, nextbtn);
  TV_OP(r, ReturnToGarage);
  TV_OP(r, ReturnToMainMenu);
  TV_OP(r, RestartGame);
  TV_OP(r, HideMed);
  TV_OP(r, ReturnMusic);
}

void MiniGameController::Awake() {
  // The first controller keeps Instance; one that loses the claim leaves Awake without touching
  // the texts.
  if (!ClaimInstance(Instance, this, InstancePolicy::FirstWins)) return;
  UpdateGamePlayCash();
}

void MiniGameController::Start() {
  // Replaces whatever the scene assigned. When no AdManager is found the reference is empty, and
  // each use of it below is skipped.
  AdsHandler = FindObjectOfType<AdManager>();
  if (PlayerPrefs::GetInt("Mode", 0) == 2) {
    // Only Mode 2 schedules MyPlayer, which hands control of the car to the player after a second.
    Invoke("MyPlayer", 1.0f);
    Analytics::LogEvent("GamePlayStarted_OW");
  } else {
    Analytics::LogEvent("GamePlayStarted_CM");
  }
  // Clears the request that ReturnToGarage sets to 1, so it does not outlast the next run.
  PlayerPrefs::SetInt("goTogarage", 0);
  GameObject* car =
      ScenesController::Instance ? ScenesController::Instance->tempCar.get() : nullptr;
  carController = car ? car->GetComponent<CarController>() : nullptr;
  player = car;
  // Emptied first so that entries already in the list are not kept beside the tagged objects found
  // now.
  trials.clear();
  for (GameObject* t : GameObject::FindGameObjectsWithTag("trials")) trials.push_back(t);
}

void MiniGameController::Update() {
  UpdateGamePlayCash();
  nosController::NitroGaugeStep(carController.get(), nitroButton.get(), FillableNitro.get(),
                                trials);
}

void MiniGameController::UpdateGamePlayCash() {
  // Polled every frame, so the texts follow the balance without being told of changes. With no
  // inventory they keep their last content.
  if (!PlayerInventory::Instance) return;
  const std::string cash = std::to_string(PlayerInventory::Instance->GetCash());
  SetText(TotalGamePlaycash, cash);
  SetText(WheelCashcash, cash);
}

void MiniGameController::MyPlayer() {
  if (!player) return;
  if (auto* controller = player->GetComponent<CarController>()) controller->canControl = true;
}

// -- pause --

bool MiniGameController::PausePanelShown() const { return PauseMenu && PauseMenu->activeSelf(); }

// The pause panel leaves time running, so the car is stopped where it is and gets its motion
// back on resume; a car the free-cash offer froze already stays as it is.
void MiniGameController::HoldCar(bool hold) {
  if (hold) {
    CarController* car = carController.get();
    Rigidbody* body = car ? car->rigid() : nullptr;
    // A car already held is left alone: a second hold would replace the stored motion with that of
    // a stopped body. Skipping a body that is already kinematic also means resume will not release
    // a car that something else froze.
    if (!body || body->isKinematic() || heldCar_) return;
    heldVelocity_ = body->velocity();
    heldSpin_ = body->angularVelocity();
    body->SetIsKinematic(true);
    heldCar_ = car;
    return;
  }
  CarController* car = heldCar_.get();
  // Cleared before the body is checked, so a car that has gone in the meantime does not block the
  // next hold.
  heldCar_ = nullptr;
  Rigidbody* body = car ? car->rigid() : nullptr;
  if (!body) return;
  // Made dynamic before the velocities go back, since a kinematic body is not moved by its
  // velocity.
  body->SetIsKinematic(false);
  body->SetVelocity(heldVelocity_);
  body->SetAngularVelocity(heldSpin_);
}

void MiniGameController::DisplayPauseMenu() {
  // Only this entry stops the spin countdown and asks for an interstitial; calling pause directly
  // does neither.
  SetCountDownRunning(false);
  pause();
  if (AdsHandler) AdsHandler->ShowInterstitial();
}

void MiniGameController::pause() {
  if (AdsHandler) AdsHandler->showingMRECBanner();
  Show(PauseMenu, true);
  HoldCar(true);
  AudioListener::SetVolume(0.0f);
}

void MiniGameController::RemovePauseMenu() {
  // Undoes both entries: the countdown is set running and the volume goes to full, whatever they
  // were before the pause.
  SetCountDownRunning(true);
  if (AdsHandler) AdsHandler->hidingMRECBanner();
  Show(PauseMenu, false);
  HoldCar(false);
  Time::timeScale = 1.0f;
  AudioListener::SetVolume(1.0f);
}

// -- end of a run --

CarController* MiniGameController::PlayerTaggedCar() {
  // The walking character carries the tag too; the car is the one with a controller.
  for (GameObject* go : GameObject::FindGameObjectsWithTag("Player"))
    if (auto* controller = go->GetComponent<CarController>()) return controller;
  return nullptr;
}

void MiniGameController::GameOver() {
  // Control is taken from the car here, while settlement itself cuts the fuel and the engine.
  // SecondChanceVideoSuccess gives control back.
  if (CarController* car = PlayerTaggedCar()) car->canControl = false;
  FinalGameOver();
}

void MiniGameController::DelayedSaveMeOrResultPopup() {
  // The second chance is offered once per run: after it is used, this goes straight to settlement.
  if (isSecondChanceConsumed)
    FinalGameOver();
  else
    Show(SaveMePopup, true);
}

void MiniGameController::FinalGameOver() {
  // Settlement comes first, so the score and cash are credited before the interstitial is asked
  // for.
  AdsOverGame();
  if (AdsHandler) AdsHandler->ShowInterstitial();
}

void MiniGameController::AdsOverGame() {
  if (CarController* car = FindObjectOfType<CarController>()) {
    player = car->gameObject;
    car->fuelInput = 0;
    car->engineRunning = false;
  }
  Show(SaveMePopup, false);
  ScoreManager* scorer = ScoreManager::instance.get();
  // Counting is closed before the total is read, so the payout is worked out from the figure left
  // after EndCounting.
  if (scorer) scorer->EndCounting();
  const int total = scorer ? scorer->TotalScoreCounter : 0;
  // Pays 5 percent of the drift total, cut to a whole number: 1234 points give 61.7, so 61.
  EndingCash = static_cast<int>(static_cast<double>(total) * 0.05);
  EndingScore = total;
  SetText(HScore, std::to_string(EndingScore));
  SetText(EndingCashText, std::to_string(EndingCash));
  // The texts are filled in now and the screen appears a second later, so it opens with its
  // figures already set.
  Invoke("DelayedResultScreenDisplay", 1.0f);
  if (PlayerInventory::Instance) PlayerInventory::Instance->UpdateScore(EndingScore);
  SetText(TopSpeedScoreTxt, std::to_string(PlayerPrefs::GetInt("TopSpeed", 0)));
  if (PlayerInventory::Instance) PlayerInventory::Instance->UpdateCash(EndingCash);
  // Must follow the reading of the total, because it sets the score counters to zero. EndingScore
  // and EndingCash keep their values for the result screen and the ad rewards.
  ValuesReset();
  if (AdsHandler) AdsHandler->showingMRECBanner();
}

void MiniGameController::ValuesReset() {
  // Makes the second chance available again for the next run.
  isSecondChanceConsumed = false;
  if (ScoreManager* scorer = ScoreManager::instance.get()) {
    scorer->TotalScoreCounter = 0;
    scorer->ScoreCounter = 0;
    scorer->ScoreMultiplier = 1;
    SetText(scorer->ScoreText, "");
    Show(scorer->ScoreBG, false);
    SetText(scorer->TotalScoreText, "000");
  }
  if (HealthManager::Instance && HealthManager::Instance->HealthBarFiller)
    HealthManager::Instance->HealthBarFiller->SetFillAmount(1.0f);
}

void MiniGameController::DelayedResultScreenDisplay() {
  HideGameOverFlash();
  Show(ResultScreen, true);
  Show(effect, true);
  Show(cam, true);
}

// -- second chance and multipliers --

void MiniGameController::SecondChance() {
  // Marked as used when asked for, not when the ad succeeds, so a missing or unfinished ad still
  // spends it.
  isSecondChanceConsumed = true;
  HideGameOverFlash();
  if (!AdsHandler) return;
  // The callback may run later, so it holds a Ref and checks that the controller is still there
  // before calling it.
  Ref<MiniGameController> self(this);
  AdsHandler->ShowRewardedAd([self] {
    if (self) self->SecondChanceVideoSuccess();
  });
}

void MiniGameController::SecondChanceVideoSuccess() {
  if (VideoAd* rewards = FindObjectOfType<VideoAd>()) rewards->ShowReward("2nd Chance");
  Show(SaveMePopup, false);
  if (CarController* car = PlayerTaggedCar()) {
    // Brings back the undamaged body before control returns, so the run resumes with a repaired
    // car.
    if (auto* bodies = car->GetComponent<CarBodiesHolder>()) bodies->SwitchFromDamagedToNormal();
    car->canControl = true;
  }
  if (HealthManager::Instance) HealthManager::Instance->Respawn();
  if (ScenesController* scenes = ScenesController::Instance.get()) {
    Show(scenes->GameplayCanvasObject, true);
    scenes->ChangeAlphaofCanves();
  }
}

void MiniGameController::DoubleCoins() {
  if (!AdsHandler) return;
  Ref<MiniGameController> self(this);
  AdsHandler->ShowRewardedAd([self] {
    if (self) self->DoubleCoinsSuccess();
  });
}

void MiniGameController::DoubleCoinsSuccess() {
  // Settlement has already paid EndingCash once, so paying it again makes the total double. With
  // 61 earned, another 61 is added and the text shows 122. The button is then hidden so the offer
  // is not taken twice.
  if (PlayerInventory::Instance) PlayerInventory::Instance->UpdateCash(EndingCash);
  EndingCash *= 2;
  SetText(EndingCashText, std::to_string(EndingCash));
  Show(DoubleCoinsButton, false);
}

void MiniGameController::Multiply(int factor) {
  EndingCash *= factor;
  SetText(EndingCashText, std::to_string(EndingCash));
  if (PlayerInventory::Instance) PlayerInventory::Instance->UpdateCash(EndingCash);
}

void MiniGameController::_two_x() { Multiply(2); }
void MiniGameController::_three_x() { Multiply(3); }
void MiniGameController::_Four_x() { Multiply(4); }

// -- leaving --

void MiniGameController::ShowLoading(const std::string& sceneName) {
  // The name must be set before the canvas is shown, because LoadScene reads it as soon as it
  // begins.
  LoadScene::SetSceneName(sceneName);
  if (LoadingCanvasObject)
    LoadingCanvasObject->SetActive(true);
  else
    SceneManager::LoadScene(sceneName);  // a scene without a loading canvas still moves on
}

void MiniGameController::nextbtn() {
  // The active scene is loaded again, so levelNo alone carries the move to the next level.
  PlayerPrefs::SetInt("levelNo", PlayerPrefs::GetInt("levelNo", 0) + 1);
  Time::timeScale = 1.0f;
  tv::Scene* active = SceneManager::GetActiveScene();
  ShowLoading(active ? active->name() : std::string());
}

void MiniGameController::ReturnToGarage() {
  if (SharedObject::Instance) SharedObject::Instance->CarIndex = 0;
  PlayerPrefs::SetInt("goTogarage", 1);
  Time::timeScale = 1.0f;
  ShowLoading("Garage");
}

void MiniGameController::ReturnToMainMenu() {
  if (SharedObject::Instance) SharedObject::Instance->CarIndex = 0;
  Show(SimpleLoading, true);
  StartCoroutine(ReturnHomeAfterRealSeconds());
}

Routine MiniGameController::ReturnHomeAfterRealSeconds() {
  // Waits in real time, so the return still happens if timeScale is 0; the scale is restored only
  // afterwards.
  co_await WaitForSecondsRealtime{3.0f};
  Time::timeScale = 1.0f;
  ShowLoading("Garage");
}

void MiniGameController::RestartGame() {
  m_scene = SceneManager::GetActiveScene();
  Scene = m_scene ? m_scene->name() : std::string();
  ShowLoading(Scene);
  // Pausing mutes the listener, so a restart from the pause panel has to bring the sound back.
  AudioListener::SetVolume(1.0f);
}

void MiniGameController::HideMed() {
  if (AdsHandler) AdsHandler->hidingMRECBanner();
}

void MiniGameController::ReturnMusic() {
  // Puts the music back to normal pitch, provided a player and its source exist.
  if (MusicPlayers::instance && MusicPlayers::instance->source)
    MusicPlayers::instance->source->SetPitch(1.0f);
}

}  // namespace tv
