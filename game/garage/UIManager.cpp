/*
 * Runs the garage screen: car choice and purchase, cash read-outs, settings switches, and the
 * tuning, rims and paint screens. Start leads to Init, which loads the profile, spawns the last
 * selected car and lines the controls up with the stored values. Button handlers then change the
 * profile and the displayed car, and pass the chosen car, tuning and rims on through SharedObject.
 * Camera moves and bar fills are only requested by the handlers, through flags and a shared start
 * time and distance; Update carries them out frame by frame, and delayed calls by name end them.
 */
#include "game/garage/UIManager.h"

#include <fmt/format.h>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Prefab.h"
#include "engine/core/World.h"
#include "engine/io/Application.h"
#include "engine/io/Debug.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/cameras/PostProcessorShared.h"
#include "game/gameplay/CarsHolder.h"
#include "game/gameplay/LoadScene.h"
#include "game/gameplay/MusicPlayers.h"
#include "game/gameplay/SharedObject.h"
#include "game/garage/CarAttributes.h"
#include "game/garage/CarBodiesHolder.h"
#include "game/garage/OrbitListener.h"
#include "game/garage/RimsHolder.h"
#include "game/monetisation/AdManager.h"
#include "game/monetisation/GamecenterManager.h"
#include "game/monetisation/ShareManager.h"
#include "game/profile/PlayerInventory.h"
#include "platform/analytics/Analytics.h"
#include "platform/vehicle/VehicleSettings.h"
#include "platform/vehicle/WheelCollider.h"

namespace tv {
namespace {
PlayerInventory* Profile() { return PlayerInventory::Instance.get(); }

// Sets two animator bools in one call, so that a pair of opposing states such as "Normal" and
// "Reverese" changes together. An object that is unset or has no Animator is passed over.
void SetAnim(const Ref<GameObject>& g, const char* a, bool av, const char* b, bool bv) {
  if (!g) return;
  if (Animator* an = g->GetComponent<Animator>()) {
    an->SetBool(a, av);
    an->SetBool(b, bv);
  }
}
}  // namespace

void UIManager::Reflect(Reflector<UIManager>& r) {
  TV_FIELD(r, CurrentIndex);
  TV_FIELD(r, CurrentSelectedCar);
  TV_FIELD(r, CarHolderPos);
  TV_FIELD(r, MaxHealth);
  TV_FIELD(r, MaxSpeed);
  TV_FIELD(r, FillingLineSpeed);
  TV_FIELD(r, FillingBoxSpeed);
  TV_FIELD(r, TargetHealthFillAmount);
  TV_FIELD(r, TargetSpeedFillAmount);
  TV_FIELD(r, StartFillingSpeed);
  TV_FIELD(r, StartFillingHealth);
  TV_FIELD(r, StartLineFilling);
  TV_FIELD(r, StartBoxFilling);
  TV_FIELD(r, AdHandler);
  TV_FIELD(r, TotalCashText);
  TV_FIELD(r, PlayerCashText);
  TV_FIELD(r, StoreCashText);
  TV_FIELD(r, AdPanelCashText);
  TV_FIELD(r, SpinWheelCashText);
  TV_FIELD(r, BestScoreTexts);
  TV_FIELD(r, PurchaseOptions);
  TV_FIELD(r, TestDriveButton);
  TV_FIELD(r, VideoUnlockButton);
  TV_FIELD(r, VideoUnlockText);
  TV_FIELD(r, VideosPriceText);
  TV_FIELD(r, PlayButton);
  TV_FIELD(r, CustomizeButton);
  TV_FIELD(r, LockImage);
  TV_FIELD(r, CoinsPriceText);
  TV_FIELD(r, OwnedCarControls);
  TV_FIELD(r, NotEnoughCashPopup);
  TV_FIELD(r, NextArrowImage);
  TV_FIELD(r, PreviousArrowImage);
  TV_FIELD(r, SwitchFlasher);
  TV_FIELD(r, DustParticle);
  TV_FIELD(r, StoreSpeedBar);
  TV_FIELD(r, StoreHealthBar);
  TV_FIELD(r, SpeedLineFiller);
  TV_FIELD(r, HealthLineFiller);
  TV_FIELD(r, SpeedBoxFiller);
  TV_FIELD(r, HealthBoxFiller);
  TV_FIELD(r, MainMenuCanvas);
  TV_FIELD(r, BaseUI);
  TV_FIELD(r, WorldCanvasObject);
  TV_FIELD(r, environmentSel);
  TV_FIELD(r, CanvasL);
  TV_FIELD(r, LoadingScreen);
  TV_FIELD(r, MusicIcon);
  TV_FIELD(r, MusicIcon2);
  TV_FIELD(r, SoundIcon);
  TV_FIELD(r, SoundIcon2);
  r.Asset("MusicOnSprite", &UIManager::MusicOnSprite, "Sprite");
  r.Asset("MusicOffSprite", &UIManager::MusicOffSprite, "Sprite");
  r.Asset("SoundOnSprite", &UIManager::SoundOnSprite, "Sprite");
  r.Asset("SoundOffSprite", &UIManager::SoundOffSprite, "Sprite");
  TV_FIELD(r, PostProcessingToggle);
  TV_FIELD(r, SlowMoToggle);
  TV_FIELD(r, PostProcessingEffect);
  TV_FIELD(r, ControlHighlights);
  TV_FIELD(r, AudioTabOn);
  TV_FIELD(r, AudioTabOff);
  TV_FIELD(r, LeaderboardButtonObject);
  TV_FIELD(r, OtherLines);
  TV_FIELD(r, isReverese);
  TV_FIELD(r, MoreGamesLink);
  TV_FIELD(r, StoreAppDetailsLink);
  TV_FIELD(r, ApplicationIdentifier);
  TV_FIELD(r, PrivacyPolicyLink);
  TV_FIELD(r, MainCamera);
  TV_FIELD(r, orbitListener);
  TV_FIELD(r, TVCameraPos);
  TV_FIELD(r, CameraOriginalObject);
  TV_FIELD(r, CarSettingsCameraPos);
  TV_FIELD(r, RimsSettingsCameraPos);
  TV_FIELD(r, CameraLerpingSpeed);
  TV_FIELD(r, startTime);
  TV_FIELD(r, journeyLength);
  TV_FIELD(r, isStartLerping);
  TV_FIELD(r, isStartLerpingReverse);
  TV_FIELD(r, isStartLerpingCarSettingsMode);
  TV_FIELD(r, isStartLerpingCarSettingsModeReverse);
  TV_FIELD(r, isStartLerpingRimsSettingsMode);
  TV_FIELD(r, isStartLerpingRimsSettingsModeReverse);
  TV_FIELD(r, SuspensionMinValue);
  TV_FIELD(r, SuspensionMaxValue);
  TV_FIELD(r, CamberMinValue);
  TV_FIELD(r, CamberMaxValue);
  TV_FIELD(r, DefaultSuspensionValue);
  TV_FIELD(r, CurrentSuspensionValue);
  TV_FIELD(r, CurrentCamberValue);
  TV_FIELD(r, CurrentCarWheels);
  TV_FIELD(r, SuspensionSlider);
  TV_FIELD(r, CamberSlider);
  TV_FIELD(r, CarSettingsMenu);
  TV_FIELD(r, RimsSettingsMenu);
  TV_FIELD(r, ColorPicker);
  TV_FIELD(r, rimsHolder);
  TV_FIELD(r, CurrentRimIndex);
  TV_FIELD(r, PreviousRims);
  TV_FIELD(r, ColorMaterials);
  TV_FIELD(r, ColorMaterialsSelection);

  // Methods that are called by name must be registered here. The strings given to Invoke in this
  // class, such as "SwitchFlasherReturn" or "BaseUIDisplayOn", have to match these names exactly,
  // so rename both together.
  TV_OP(r, UpdateCash);
  TV_OP(r, GetCash);
  TV_OP(r, _reward_one);
  TV_OP(r, _reward_two);
  TV_OP(r, _reward_three);
  TV_OP(r, _reward_four);
  TV_OP(r, _reward_five);
  TV_OP(r, _reward_six);
  TV_OP(r, _reward_seven);
  TV_OP(r, CheckOrText);
  TV_OP(r, Init);
  TV_OP(r, SwitchRightSelection);
  TV_OP(r, SwitchLeftSelection);
  TV_OP(r, SwitchFlasherReturn);
  TV_OP(r, CheckCarStatus);
  TV_OP(r, PurchaseWithCoins);
  TV_OP(r, RewardedUnlockCar);
  TV_OP(r, RewardedUnlockCarAD);
  TV_OP(r, updateTextforReward);
  TV_OP(r, PurchaseWithVideosSuccess);
  TV_OP(r, PurchaseWithLinkDelayReward);
  TV_OP(r, freeCOinByAD);
  TV_OP(r, freeCOinByAD2);
  TV_OP(r, ShareButtonForCash);
  TV_OP(r, RewardShareCheckWithDelay);
  TV_OP(r, PsSelBtn);
  TV_OP(r, ShowMed);
  TV_OP(r, HideMed);
  TV_OP(r, ShowAD);
  TV_OP(r, AdOnExit);
  TV_OP(r, Logs);
  TV_OP(r, test_drive);
  TV_OP(r, Back);
  TV_OP(r, Exit);
  TV_OP(r, MoreGames);
  TV_OP(r, RateUS);
  TV_OP(r, PrivacyPolicyBtn);
  TV_OP(r, LeaderboardButton);
  TV_OP(r, OtherButton);
  TV_OP(r, RevereseOtherButtons);
  TV_OP(r, DelayedOff);
  TV_OP(r, MusicOnButtonToggle);
  TV_OP(r, MusicOffButtonToggle);
  TV_OP(r, SoundsOnButtonToggle);
  TV_OP(r, SoundsOffButtonToggle);
  TV_OP(r, PostProcessorEffectsToggle);
  TV_OP(r, SlowMotionToggle);
  TV_OP(r, ToggleMusic);
  TV_OP(r, ToggleSounds);
  TV_OP(r, SetContolles);
  TV_OP(r, chkcntrl);
  TV_OP(r, auioslct);
  TV_OP(r, grphslct);
  TV_OP(r, PlaySelectButton);
  TV_OP(r, StartTVLerping);
  TV_OP(r, ReturnFromTVToSelection);
  TV_OP(r, BaseUIDisplayOn);
  TV_OP(r, ReturnNormalLerping);
  TV_OP(r, SpecsAnimations);
  TV_OP(r, CarSettingsMode);
  TV_OP(r, SuspensionSliderValues);
  TV_OP(r, CamberSliderValues);
  TV_OP(r, ConfirmSettings);
  TV_OP(r, DelayedCarSettingsModeDisplayOn);
  TV_OP(r, DelayedCarSettingsModeDisplayOff);
  TV_OP(r, DelayedWheelAlign);
  TV_OP(r, RimsSettings);
  TV_OP(r, NextRim);
  TV_OP(r, PreviousRim);
  TV_OP(r, ConfirmRims);
  TV_OP(r, DelayedRimsSettingsModeDisplayOn);
  TV_OP(r, DelayedRimsSettingsModeDisplayOff);
  TV_OP(r, ColorSelection);
  TV_OP(r, ConfirmColor);
  TV_OP(r, ColorChanged);
  TV_OP(r, ChangeMaterial);
}

// -- helpers --

void UIManager::SetText(const Ref<Text>& t, const std::string& s) {
  if (t) t->text = s;
}

// Accepts an unset reference, which lets the callers switch long lists of panels without checking
// that the scene has each one.
void UIManager::SetShown(const Ref<GameObject>& g, bool on) {
  if (g) g->SetActive(on);
}

// Empty when no car is displayed. The name is the key for ownership, tuning, rims and paint in the
// profile, so it must stay the same for a given car.
std::string UIManager::CarName() const {
  return CurrentSelectedCar ? CurrentSelectedCar->name() : std::string();
}

// Null both when no car is displayed and when the car lacks the component, so callers need just
// one check. The pointer belongs to the car and must not be kept past a change of selection.
CarAttributes* UIManager::Attributes() const {
  return CurrentSelectedCar ? CurrentSelectedCar->GetComponent<CarAttributes>() : nullptr;
}

// The catalogue is a component on this same object; a missing one counts as 0 cars, the same as an
// empty one.
int UIManager::CarCount() const {
  const CarsHolder* holder = GetComponent<CarsHolder>();
  return holder ? static_cast<int>(holder->cars.size()) : 0;
}

// The camera assigned in the scene wins, with the main camera as the fallback. Null when there is
// neither, and the glide code then does nothing.
Transform* UIManager::CameraTransform() const {
  Camera* cam = MainCamera ? MainCamera.get() : Camera::main();
  return cam ? cam->transform : nullptr;
}

// Turned off before a glide starts, because the orbit control and Glide would otherwise both move
// the same camera.
void UIManager::SetOrbit(bool canRotate) {
  if (orbitListener) orbitListener->CanRotate = canRotate;
}

// The world canvas and the base menu, hidden while a tuning, rims or paint screen is open.
void UIManager::SetPanels(bool shown) {
  SetShown(WorldCanvasObject, shown);
  SetShown(BaseUI, shown);
}

// -- start --

void UIManager::Awake() { ClaimInstance(Instance, this, InstancePolicy::FirstWins); }

void UIManager::Start() {
  // Replaces whatever the scene assigned. The result may be null, so each use of AdHandler in this
  // class is guarded and the garage works without ads.
  AdHandler = FindObjectOfType<AdManager>();
  if (!orbitListener) {
    if (Transform* cam = CameraTransform())
      orbitListener = cam->gameObject->GetComponent<OrbitListener>();
  }
  chkcntrl();
  // The time scale is global, so a slowed or stopped value set elsewhere would carry over into
  // this screen.
  Time::timeScale = 1.0f;
  if (AdHandler) AdHandler->showingBanner();
  // A stored 1 opens the garage directly, without the main menu in front of it. The key is read
  // here but not reset.
  if (PlayerPrefs::GetInt("goTogarage", 0) == 1) SetShown(MainMenuCanvas, false);
  Init();
}

// The order matters: the car must be spawned before CheckCarStatus, which reads its name and
// attributes, and the cash must be stored before GetCash shows it.
void UIManager::Init() {
  PlayerInventory* inv = Profile();
  CurrentIndex = inv ? inv->GetLastSelectedCar() : 0;
  SpawnCurrentCar();
  CheckCarStatus();
  // A new profile's starting cash is spendable before anything stores it; store it now, so the
  // read-outs do not show 0 to a player who can buy a car.
  if (inv) inv->UpdateCash(0);
  GetCash();

  // Without a profile, music and sounds count as on. The icons and the audio itself are set
  // separately, so both calls are needed to keep them in agreement.
  const int music = inv ? inv->GetMusicPrefs() : 1;
  SetMusicSprites(music == 1);
  ToggleMusic(music == 1);
  const int sounds = inv ? inv->GetSoundsPrefs() : 1;
  SetSoundSprites(sounds == 1);
  ToggleSounds(sounds == 1);

  const std::string best = inv ? std::to_string(inv->GetHeighestScore()) : "0";
  for (const Ref<Text>& t : BestScoreTexts) SetText(t, best);

  // Lining the toggles up with the profile must not raise their handlers, which would flip the
  // effect and write the switches back.
  if (PostProcessingToggle && inv)
    PostProcessingToggle->SetIsOnWithoutNotify(inv->GetHDMode() == 1);
  if (SlowMoToggle && inv) SlowMoToggle->SetIsOnWithoutNotify(inv->GetSlowMo() == 1);
  // When the shared effect object exists it takes the place of the one set in the scene, so the
  // toggle acts on the shared one.
  if (PostProcessorShared::instance)
    PostProcessingEffect = PostProcessorShared::instance->gameObject;
  // The effect follows the stored switch from the start; otherwise a new profile (switch off,
  // effect object on) would see the toggle and the effect inverted after its first flip.
  if (PostProcessingEffect && inv) PostProcessingEffect->SetActive(inv->GetHDMode() == 1);
}

// -- car selection --

void UIManager::SpawnCurrentCar() {
  const CarsHolder* holder = GetComponent<CarsHolder>();
  // A count above 0 also proves that holder is not null, since CarCount looks up the same
  // component; the access to holder->cars below relies on it.
  const int count = CarCount();
  if (count == 0) {
    Debug::LogError("UIManager: the garage has no car catalogue");
    return;
  }
  // A stored index from a longer catalogue shows the first car instead of failing.
  if (CurrentIndex < 0 || CurrentIndex >= count) {
    Debug::LogError(
        fmt::format("UIManager: car index {} is outside the catalogue of {}; showing car 0",
                    CurrentIndex, count));
    // Both callers run CheckCarStatus next, which writes this corrected 0 to the profile, so the
    // bad index does not come back on the next start.
    CurrentIndex = 0;
  }
  // Without a holder position the car appears at the origin, unrotated.
  const Vector3 pos = CarHolderPos ? CarHolderPos->position() : Vector3(0, 0, 0);
  const Quaternion rot = CarHolderPos ? CarHolderPos->rotation() : QuatIdentity();
  CurrentSelectedCar = Instantiate(holder->cars[static_cast<size_t>(CurrentIndex)].name, pos, rot);
  // Published after the range check, so readers of the shared index get the car that is really on
  // display.
  if (SharedObject::Instance) SharedObject::Instance->CarIndex = CurrentIndex;
}

void UIManager::StepSelection(int step) {
  const int count = CarCount();
  if (count == 0) return;
  // Wraps at both ends. The extra "+ count" is needed because % keeps the sign in C++: with 5
  // cars, stepping left from 0 gives -1 % 5 = -1, then -1 + 5 = 4, the last car.
  CurrentIndex = ((CurrentIndex + step) % count + count) % count;
  if (CurrentSelectedCar) Destroy(CurrentSelectedCar.get());
  // Cleared straight away, so that if the spawn below gives up early no method goes on using the
  // car being destroyed.
  CurrentSelectedCar = nullptr;
  SetShown(SwitchFlasher, true);
  // The flasher covers the swap for 0.3 seconds; SwitchFlasherReturn then hides it.
  Invoke("SwitchFlasherReturn", 0.3f);
  SpawnCurrentCar();
  CheckCarStatus();
  if (DustParticle) DustParticle->Play();
}

void UIManager::SwitchRightSelection() { StepSelection(1); }
void UIManager::SwitchLeftSelection() { StepSelection(-1); }
void UIManager::SwitchFlasherReturn() { SetShown(SwitchFlasher, false); }

// Brings the buttons, price, lock and stat bars in line with the displayed car. It has to run
// after each change of car or ownership, as the spawn and purchase methods do not touch these
// controls themselves.
void UIManager::CheckCarStatus() {
  PlayerInventory* inv = Profile();
  CarAttributes* attrs = Attributes();
  const std::string name = CarName();
  // A car unlocked by default counts as owned even if the profile has no purchase of it. A car
  // without attributes can be owned only through the profile.
  const bool owned = (inv && inv->IsCarBought(name)) || (attrs && attrs->UnlockedByDefault);
  if (owned) {
    SetShown(PurchaseOptions, false);
    SetShown(TestDriveButton, false);
    SetShown(VideoUnlockButton, false);
    SetShown(PlayButton, true);
    SetShown(CustomizeButton, true);
    if (LockImage) LockImage->SetEnabled(false);
    for (const Ref<GameObject>& g : OwnedCarControls) SetShown(g, true);
  } else {
    for (const Ref<GameObject>& g : OwnedCarControls) SetShown(g, false);
    if (LockImage) LockImage->SetEnabled(true);
    SetText(CoinsPriceText, std::to_string(attrs ? attrs->CoinsPrice : 0));
    SetShown(PurchaseOptions, true);
    SetShown(TestDriveButton, true);
    // Decides whether the video button shows, so that button is not switched on here like its
    // neighbours.
    updateTextforReward();
    SetShown(PlayButton, false);
    SetShown(CustomizeButton, false);
  }
  // Saved for locked cars as well, so the garage opens again on the car last looked at, owned or
  // not.
  if (inv) inv->SetLastSelectedCar(CurrentIndex);
  // The bars must start from 0 because fillTo in Update only grows them. A bar left at 0.8 by the
  // last car would drop at once to a target of 0.5 instead of filling up to it.
  if (StoreSpeedBar) StoreSpeedBar->SetFillAmount(0.0f);
  if (StoreHealthBar) StoreHealthBar->SetFillAmount(0.0f);
  // The cast makes this a floating-point division. For example, 300 points against a MaxHealth of
  // 400 give a target of 0.75; a car without attributes gets 0.
  TargetHealthFillAmount = attrs ? static_cast<float>(attrs->DummyHealthPoints) / MaxHealth : 0.0f;
  TargetSpeedFillAmount = attrs ? static_cast<float>(attrs->DummyMaxSpeed) / MaxSpeed : 0.0f;
  StartFillingSpeed = true;
  StartFillingHealth = true;
}

// -- cash --

void UIManager::UpdateCash(int value) {
  // The value is a change, not a new total: PurchaseWithCoins passes a negative price, and Init
  // passes 0 to store the current amount.
  PlayerInventory* inv = Profile();
  if (!inv) return;
  SetText(TotalCashText, std::to_string(inv->UpdateCash(value)));
  GetCash();
}

void UIManager::GetCash() {
  PlayerInventory* inv = Profile();
  if (!inv) return;
  const std::string cash = std::to_string(inv->GetCash());
  SetText(TotalCashText, cash);
  SetText(PlayerCashText, cash);
  SetText(StoreCashText, cash);
  SetText(AdPanelCashText, cash);
  SetText(SpinWheelCashText, cash);
}

void UIManager::PurchaseWithCoins() {
  PlayerInventory* inv = Profile();
  CarAttributes* attrs = Attributes();
  if (!inv || !attrs) return;
  if (inv->CanBuy(attrs->CoinsPrice)) {
    // Ownership first: a charge that is lost costs nothing, a car that is lost costs the player.
    const std::string name = CarName();
    inv->BuyCarwith_coin(name);
    Debug::Log(name);
    UpdateCash(-attrs->CoinsPrice);
    CheckCarStatus();
  } else {
    // Too little cash leaves the profile untouched and only opens the popup together with an MREC
    // banner. HideMed is the method in this class that takes that banner down again.
    SetShown(NotEnoughCashPopup, true);
    if (AdHandler) AdHandler->showingMRECBanner();
  }
}

void UIManager::RewardedUnlockCar() {
  if (!AdHandler) return;
  // The callback runs when the ad system calls it, by which time this screen may be gone. A Ref
  // reads null for a destroyed object, whereas a captured raw pointer would dangle.
  Ref<UIManager> self(this);
  AdHandler->ShowRewardedAd([self] {
    if (self) self->RewardedUnlockCarAD();
  });
}

// Counts one watched ad towards the displayed car and unlocks it on the third. The car is looked
// up when the reward arrives, not when the ad was requested.
void UIManager::RewardedUnlockCarAD() {
  const std::string name = CarName();
  if (name.empty()) return;
  // Each car has its own counter, so ads watched for one car do not count for another.
  // updateTextforReward builds the same key, and the two must stay alike.
  const std::string key = "UnlockCarAd" + name;
  const int n = PlayerPrefs::GetInt(key, 0) + 1;
  PlayerPrefs::SetInt(key, n);
  // With 1 stored, this ad makes n = 2 and only the text changes to "2 /3". With 2 stored, n = 3
  // falls through to the unlock.
  if (n < 3) {
    updateTextforReward();
    return;
  }
  if (PlayerInventory* inv = Profile()) inv->BuyCarwith_coin(name);
  CheckCarStatus();
}

void UIManager::updateTextforReward() {
  const int n = PlayerPrefs::GetInt("UnlockCarAd" + CarName(), 0);
  if (n >= 3) {
    SetShown(VideoUnlockButton, false);
    return;
  }
  SetShown(VideoUnlockButton, true);
  SetText(VideoUnlockText, std::to_string(n) + " /3");
}

// Uses a countdown kept in the profile, separate from the "UnlockCarAd" counter that counts up.
// The car is granted once nothing is left to watch.
void UIManager::PurchaseWithVideosSuccess() {
  PlayerInventory* inv = Profile();
  if (!inv) return;
  const std::string name = CarName();
  const int left = inv->UpdateCarVideos(name);
  if (left <= 0) inv->BuyCarwith_coin(name);
  SetText(VideosPriceText, std::to_string(left));
  CheckCarStatus();
}

// Grants the displayed car without checking a price, and turns the selection arrows back on.
void UIManager::PurchaseWithLinkDelayReward() {
  if (PlayerInventory* inv = Profile()) inv->BuyCarwith_coin(CarName());
  if (NextArrowImage) NextArrowImage->SetEnabled(true);
  if (PreviousArrowImage) PreviousArrowImage->SetEnabled(true);
  CheckCarStatus();
}

void UIManager::ShareButtonForCash() {
  if (ShareManager::Instance) ShareManager::Instance->ShareNow(false);
  // The reward check runs five seconds after the press, without waiting for a result from the
  // share call.
  Invoke("RewardShareCheckWithDelay", 5.0f);
}

// Paid once per profile, whatever the share sheet did.
void UIManager::RewardShareCheckWithDelay() {
  PlayerInventory* inv = Profile();
  if (!inv || inv->IsShareClaimed()) return;
  UpdateCash(ShareManager::Instance ? ShareManager::Instance->FirstTimeShareReward : 500);
  inv->ShareRewardClaimed();
}

// -- menu buttons --

void UIManager::PsSelBtn() {
  SetShown(environmentSel, true);
  SetShown(CanvasL, false);
  // Two events are sent: one for the press itself and one with the car name appended directly, so
  // each car gets its own event name.
  Analytics::LogEvent("Ps_Select_Btn");
  Analytics::LogEvent("Ps_Selected_CarName" + CarName());
  if (AdHandler) {
    AdHandler->ShowInterstitial();
    AdHandler->showingMRECBanner();
  }
}

void UIManager::ShowMed() {
  if (AdHandler) AdHandler->showingMRECBanner();
}
void UIManager::HideMed() {
  if (AdHandler) AdHandler->hidingMRECBanner();
}
void UIManager::ShowAD() {
  if (AdHandler) AdHandler->ShowInterstitial();
}
void UIManager::AdOnExit() { ShowAD(); }

void UIManager::Logs(std::string GetLog) { Analytics::LogEvent(GetLog); }

void UIManager::test_drive() { PlayerPrefs::SetInt("timing", 1); }

void UIManager::Back() {
  SetShown(LoadingScreen, true);
  LoadScene::SetSceneName("MainMenu");
}

void UIManager::Exit() { Application::Quit(); }
void UIManager::MoreGames() { Application::OpenURL(MoreGamesLink); }
void UIManager::RateUS() { Application::OpenURL(StoreAppDetailsLink + ApplicationIdentifier); }
void UIManager::PrivacyPolicyBtn() { Application::OpenURL(PrivacyPolicyLink); }

void UIManager::LeaderboardButton() {
  if (GamecenterManager::Instance) GamecenterManager::Instance->ShowLeaderboard();
}

// A press alternates between the two states. isReverese is true while the extra buttons are out,
// and the next press then goes to RevereseOtherButtons to bring them back.
void UIManager::OtherButton() {
  if (isReverese) {
    RevereseOtherButtons();
    return;
  }
  SetAnim(LeaderboardButtonObject, "Reverese", false, "Normal", true);
  for (const Ref<GameObject>& g : OtherLines) SetAnim(g, "Normal", true, "Reverese", false);
  isReverese = true;
}

void UIManager::RevereseOtherButtons() {
  // If the buttons are already back, the animators are left alone and only the flag is cleared, so
  // an extra call does no harm.
  if (isReverese) {
    for (const Ref<GameObject>& g : OtherLines) SetAnim(g, "Normal", false, "Reverese", true);
    SetAnim(LeaderboardButtonObject, "Normal", false, "Reverese", true);
  }
  isReverese = false;
}

void UIManager::DelayedOff() {
  for (const Ref<GameObject>& g : OtherLines) SetShown(g, false);
  SetShown(LeaderboardButtonObject, false);
}

// -- switches --

void UIManager::SetMusicSprites(bool on) {
  // The two icons show opposite sprites, so switching one means switching the other as well.
  if (MusicIcon) MusicIcon->sprite = on ? MusicOnSprite : MusicOffSprite;
  if (MusicIcon2) MusicIcon2->sprite = on ? MusicOffSprite : MusicOnSprite;
}

void UIManager::SetSoundSprites(bool on) {
  if (SoundIcon) SoundIcon->sprite = on ? SoundOnSprite : SoundOffSprite;
  if (SoundIcon2) SoundIcon2->sprite = on ? SoundOffSprite : SoundOnSprite;
}

// Mutes rather than stops the source, and only when the music player exists. The stored preference
// is not touched; the button handlers write it.
void UIManager::ToggleMusic(bool _setMusic) {
  if (MusicPlayers::instance && MusicPlayers::instance->source)
    MusicPlayers::instance->source->mute = !_setMusic;
}

// The parameter says whether sounds are on, while SetPause takes the opposite, hence the negation.
void UIManager::ToggleSounds(bool _setSounds) { AudioListener::SetPause(!_setSounds); }

// Turns music on, despite its name, and MusicOnButtonToggle turns it off. Each acts only if the
// stored value is the one it changes from, so a repeated press does nothing.
void UIManager::MusicOffButtonToggle() {
  PlayerInventory* inv = Profile();
  if (!inv || inv->GetMusicPrefs() != 0) return;
  inv->SetMusicPrefs(1);
  SetMusicSprites(true);
  ToggleMusic(true);
}

void UIManager::MusicOnButtonToggle() {
  PlayerInventory* inv = Profile();
  if (!inv || inv->GetMusicPrefs() != 1) return;
  inv->SetMusicPrefs(0);
  SetMusicSprites(false);
  ToggleMusic(false);
}

// Turns sounds off, and the method below turns them on, following the same pattern as the two
// music handlers. Without a profile neither does anything.
void UIManager::SoundsOnButtonToggle() {
  PlayerInventory* inv = Profile();
  if (!inv || inv->GetSoundsPrefs() != 1) return;
  inv->SetSoundPrefs(0);
  SetSoundSprites(false);
  ToggleSounds(false);
}

void UIManager::SoundsOffButtonToggle() {
  PlayerInventory* inv = Profile();
  if (!inv || inv->GetSoundsPrefs() != 0) return;
  inv->SetSoundPrefs(1);
  SetSoundSprites(true);
  ToggleSounds(true);
}

void UIManager::PostProcessorEffectsToggle() {
  if (!PostProcessingEffect) return;
  // The new state comes from the effect object, not from the toggle control. Each call flips it,
  // so raising this handler while merely lining up the toggle would invert the effect.
  const bool on = !PostProcessingEffect->activeSelf();
  PostProcessingEffect->SetActive(on);
  if (PlayerInventory* inv = Profile()) inv->SetHDMode(on ? 1 : 0);
}

void UIManager::SlowMotionToggle() {
  if (!SlowMoToggle) return;
  // Unlike the post-processing handler this one stores what the toggle shows, so calling it twice
  // gives the same result.
  if (PlayerInventory* inv = Profile()) inv->SetSlowMo(SlowMoToggle->isOn() ? 1 : 0);
}

// IDs follow the order of kModes: 0 touch, 1 steering wheel, 2 gyro. ControlHighlights must be in
// the same order, since chkcntrl lights the entry whose index equals the stored ID. Any other ID
// changes neither the setting nor the stored value.
void UIManager::SetContolles(int ID) {
  static constexpr MobileController kModes[] = {
      MobileController::TouchScreen, MobileController::SteeringWheel, MobileController::Gyro};
  if (ID >= 0 && ID <= 2) {
    VehicleSettings::Get().mobileController = kModes[ID];
    PlayerPrefs::SetInt("cnt", ID);
  }
  chkcntrl();
}

void UIManager::chkcntrl() {
  const int c = PlayerPrefs::GetInt("cnt", 0);
  if (c < 0 || c > 2) return;  // an unknown scheme leaves the highlights as they are
  for (size_t i = 0; i < ControlHighlights.size(); ++i)
    SetShown(ControlHighlights[i], static_cast<int>(i) == c);
}

// Only stores the chosen settings tab. Update reads "audi" each frame and shows the matching tab
// object: 1 here, 2 for the method below.
void UIManager::auioslct() { PlayerPrefs::SetInt("audi", 1); }
void UIManager::grphslct() { PlayerPrefs::SetInt("audi", 2); }

// -- camera glides --

void UIManager::PlaySelectButton() { startTime = static_cast<float>(Time::time); }

// Records the start time and distance that Glide divides by. There is one set of these for all the
// glides, so call this for each new move and let one glide run at a time.
void UIManager::StartGlide(Transform* target) {
  startTime = static_cast<float>(Time::time);
  Transform* cam = CameraTransform();
  // With a speed of 5, a distance of 10 gives a blend factor of 0.5 after one second and 1 after
  // two. A missing camera or target gives 0, and Glide then returns before using it.
  journeyLength = cam && target ? Distance(cam->position(), target->position()) : 0.0f;
}

void UIManager::StartTVLerping() {
  SetOrbit(false);
  StartGlide(TVCameraPos.get());
  // The opposite flag is cleared first. With both set, Update would pull the camera towards two
  // targets in the same frame.
  isStartLerpingReverse = false;
  isStartLerping = true;
}

void UIManager::ReturnFromTVToSelection() {
  // The base menu and the orbit control return after 1 second, and BaseUIDisplayOn then schedules
  // the end of the glide 1.1 seconds later, about 2.1 seconds from here.
  Invoke("BaseUIDisplayOn", 1.0f);
  StartGlide(CameraOriginalObject.get());
  isStartLerping = false;
  isStartLerpingReverse = true;
}

void UIManager::BaseUIDisplayOn() {
  Invoke("ReturnNormalLerping", 1.1f);
  SetOrbit(true);
  SetShown(BaseUI, true);
}

void UIManager::ReturnNormalLerping() {
  isStartLerping = false;
  isStartLerpingReverse = false;
}

// Each frame blends from where the camera is now, so it closes in fast and slows near the end.
void UIManager::Glide(Transform* target) {
  Transform* cam = CameraTransform();
  if (!cam || !target) return;
  // A glide that starts on its target has nowhere to go: arrive at once rather than divide by 0.
  const float t = journeyLength > 0.0f
                      ? Mathf::Clamp01((static_cast<float>(Time::time) - startTime) *
                                       CameraLerpingSpeed / journeyLength)
                      : 1.0f;
  cam->SetPositionAndRotation(Lerp(cam->position(), target->position(), t),
                              Slerp(cam->rotation(), target->rotation(), t));
}

// Does the work the handlers request through flags: first the camera glides, then the cash and
// settings tabs, and last the bar fills.
void UIManager::Update() {
  if (isStartLerping) Glide(TVCameraPos.get());
  if (isStartLerpingReverse) Glide(CameraOriginalObject.get());
  if (isStartLerpingCarSettingsMode) Glide(CarSettingsCameraPos.get());
  if (isStartLerpingRimsSettingsMode) Glide(RimsSettingsCameraPos.get());
  // The two return trips share one target and one call, so the camera is not blended twice in a
  // frame if both flags are set.
  if (isStartLerpingCarSettingsModeReverse || isStartLerpingRimsSettingsModeReverse)
    Glide(CameraOriginalObject.get());

  // Read again every frame, so cash changed elsewhere in the profile shows up without anyone
  // having to notify this screen.
  GetCash();
  // Any value other than 1 or 2, including the default 0, leaves the tabs as they are.
  const int audi = PlayerPrefs::GetInt("audi", 0);
  if (audi == 1) {
    SetShown(AudioTabOn, true);
    SetShown(AudioTabOff, false);
  } else if (audi == 2) {
    SetShown(AudioTabOn, false);
    SetShown(AudioTabOff, true);
  }

  const float dt = Time::deltaTime;
  auto grow = [](const Ref<Image>& img, float by) {
    if (img) img->SetFillAmount(img->fillAmount() + by);
  };
  // The fill runs in two stages: the lines first, then the boxes once the health line is full. The
  // health bar alone decides when a stage ends, and a missing one counts as full so the sequence
  // cannot hang.
  if (StartLineFilling) {
    grow(SpeedLineFiller, FillingLineSpeed * dt);
    grow(HealthLineFiller, FillingLineSpeed * dt);
    if (!HealthLineFiller || HealthLineFiller->fillAmount() >= 1.0f) StartBoxFilling = true;
  }
  if (StartBoxFilling) {
    grow(SpeedBoxFiller, FillingBoxSpeed * dt);
    grow(HealthBoxFiller, FillingBoxSpeed * dt);
    if (!HealthBoxFiller || HealthBoxFiller->fillAmount() >= 1.0f) {
      // The lines keep their flag until the boxes are done, so both flags are cleared together
      // here.
      StartLineFilling = false;
      StartBoxFilling = false;
    }
  }
  // Moves a store bar towards its target and clears the caller's flag on arrival. A missing bar
  // clears it too, so the work is not tried again each frame.
  auto fillTo = [&](const Ref<Image>& bar, float target, bool& running) {
    if (!running) return;
    if (!bar) {
      running = false;
      return;
    }
    const float next = bar->fillAmount() + FillingBoxSpeed * dt;
    // The last step is cut to the target: from 0.73 with a step of 0.05 and a target of 0.75, the
    // bar is set to 0.75 and not 0.78.
    if (next >= target) {
      bar->SetFillAmount(target);
      running = false;
    } else {
      bar->SetFillAmount(next);
    }
  };
  fillTo(StoreSpeedBar, TargetSpeedFillAmount, StartFillingSpeed);
  fillTo(StoreHealthBar, TargetHealthFillAmount, StartFillingHealth);
}

// -- tuning --

void UIManager::CarSettingsMode() {
  SetOrbit(false);
  SetPanels(false);
  StartGlide(CarSettingsCameraPos.get());
  isStartLerpingCarSettingsModeReverse = false;
  // The flag stays set while the menu is open. Once the blend factor reaches 1, Update holds the
  // camera on this target until ConfirmSettings clears the flag.
  isStartLerpingCarSettingsMode = true;
  // The displayed car is spawned at run time, so the scene cannot name its wheels: take them
  // now, so the sliders move the car on the turntable.
  CurrentCarWheels.clear();
  if (CurrentSelectedCar)
    for (WheelCollider* w : CurrentSelectedCar->GetComponentsInChildren<WheelCollider>(true))
      CurrentCarWheels.emplace_back(w);
  PlayerInventory* inv = Profile();
  const std::string name = CarName();
  // Values are stored per car. One that was never tuned starts from the default suspension and the
  // lowest camber.
  const float suspension = inv && inv->HasCarSettings(CarSettings::Suspension, name)
                               ? inv->GetCarSettings(CarSettings::Suspension, name)
                               : DefaultSuspensionValue;
  const float camber = inv && inv->HasCarSettings(CarSettings::Camber, name)
                           ? inv->GetCarSettings(CarSettings::Camber, name)
                           : CamberMinValue;
  if (SuspensionSlider) SuspensionSlider->SetValue(suspension);
  if (CamberSlider) CamberSlider->SetValue(camber);
  // The sliders appear one second later, giving the camera time to glide towards the car first.
  Invoke("DelayedCarSettingsModeDisplayOn", 1.0f);
}

void UIManager::DelayedCarSettingsModeDisplayOn() { SetShown(CarSettingsMenu, true); }

void UIManager::SuspensionSliderValues(Slider* _slider) {
  if (!_slider) return;
  Debug::Log(fmt::format("Slider Value Change: {}", _slider->value()));
  // The limits are set before the value is applied, and the value is read again below, so the
  // wheels get what the slider reports within its proper range.
  _slider->SetMinValue(SuspensionMinValue);
  _slider->SetMaxValue(SuspensionMaxValue);
  // Wheels of a car that has since been replaced read as null and are skipped.
  for (const Ref<WheelCollider>& w : CurrentCarWheels)
    if (w) w->SetSuspensionDistance(_slider->value());
  CurrentSuspensionValue = _slider->value();
}

void UIManager::CamberSliderValues(Slider* _slider) {
  if (!_slider) return;
  Debug::Log(fmt::format("Slider Value Change: {}", _slider->value()));
  _slider->SetMinValue(CamberMinValue);
  _slider->SetMaxValue(CamberMaxValue);
  for (const Ref<WheelCollider>& w : CurrentCarWheels) {
    if (!w) continue;
    w->SetCamber(_slider->value());
    // ReAlign follows each camber change, both here and in DelayedWheelAlign; the suspension
    // distance is set without it.
    w->ReAlign();
  }
  CurrentCamberValue = _slider->value();
}

// Saves the last values the slider handlers recorded, both under the car's name in the profile and
// in SharedObject, and starts the return glide. The panels stay hidden until the delayed call.
void UIManager::ConfirmSettings() {
  SetShown(CarSettingsMenu, false);
  StartGlide(CameraOriginalObject.get());
  isStartLerpingCarSettingsMode = false;
  isStartLerpingCarSettingsModeReverse = true;
  const std::string name = CarName();
  if (PlayerInventory* inv = Profile()) {
    inv->SetCarSettings(CarSettings::Suspension, name, CurrentSuspensionValue);
    inv->SetCarSettings(CarSettings::Camber, name, CurrentCamberValue);
  }
  if (SharedObject::Instance) {
    SharedObject::Instance->CarSuspension = CurrentSuspensionValue;
    SharedObject::Instance->CarCamber = CurrentCamberValue;
  }
  Invoke("DelayedCarSettingsModeDisplayOff", 1.0f);
}

// Ends the return glide one second after ConfirmSettings, wherever the camera has got to, and
// hands the view back to the orbit control and the menu.
void UIManager::DelayedCarSettingsModeDisplayOff() {
  SetOrbit(true);
  SetPanels(true);
  isStartLerpingCarSettingsMode = false;
  isStartLerpingCarSettingsModeReverse = false;
}

// Puts the stored camber back on the wheels collected by CarSettingsMode. With nothing stored the
// wheels keep their camber, but the current values are still copied to SharedObject.
void UIManager::DelayedWheelAlign() {
  PlayerInventory* inv = Profile();
  const std::string name = CarName();
  if (inv && inv->HasCarSettings(CarSettings::Camber, name)) {
    const float camber = inv->GetCarSettings(CarSettings::Camber, name);
    for (const Ref<WheelCollider>& w : CurrentCarWheels) {
      if (!w) continue;
      w->SetCamber(camber);
      w->ReAlign();
    }
    CurrentCamberValue = camber;
  }
  if (SharedObject::Instance) {
    SharedObject::Instance->CarSuspension = CurrentSuspensionValue;
    SharedObject::Instance->CarCamber = CurrentCamberValue;
  }
}

// -- rims --

void UIManager::RimsSettings() {
  SetOrbit(false);
  SetPanels(false);
  // Fetched from this same object; the rim methods look it up again if it is still null.
  rimsHolder = GetComponent<RimsHolder>();
  StartGlide(RimsSettingsCameraPos.get());
  isStartLerpingRimsSettingsModeReverse = false;
  isStartLerpingRimsSettingsMode = true;
  Invoke("DelayedRimsSettingsModeDisplayOn", 1.0f);
}

void UIManager::DelayedRimsSettingsModeDisplayOn() { SetShown(RimsSettingsMenu, true); }

// Replaces the displayed rims with copies of the current model, one under each wheel. The old
// copies go before any check, so an early return leaves the car without added rims rather than
// with outdated ones.
void UIManager::MountRims() {
  // A copy that went with a previously displayed car is already gone; its Ref reads null.
  for (const Ref<GameObject>& rim : PreviousRims)
    if (rim) Destroy(rim.get());
  PreviousRims.clear();
  if (!rimsHolder) rimsHolder = GetComponent<RimsHolder>();
  if (!rimsHolder || rimsHolder->Rims.empty() || !CurrentSelectedCar) return;
  const CarBodiesHolder* bodies = CurrentSelectedCar->GetComponent<CarBodiesHolder>();
  if (!bodies) return;
  // The index is used without a range check here, so a caller must bring it into range first, as
  // NextRim and PreviousRim do.
  const std::string& model = rimsHolder->Rims[static_cast<size_t>(CurrentRimIndex)].name;
  for (const Ref<GameObject>& wheel : bodies->Wheels) {
    if (!wheel) continue;
    GameObject* rim = Instantiate(model, wheel->transform());
    if (!rim) continue;
    // A zero local position and no local rotation make the copy sit exactly on its wheel and
    // follow it as a child.
    rim->transform()->SetLocalPosition({0, 0, 0});
    rim->transform()->SetLocalRotation(QuatIdentity());
    // Remembered so that the next call can remove it; a copy left out of this list would stay on
    // the wheel under the new one.
    PreviousRims.emplace_back(rim);
  }
}

void UIManager::NextRim() {
  if (!rimsHolder) rimsHolder = GetComponent<RimsHolder>();
  const int count = rimsHolder ? static_cast<int>(rimsHolder->Rims.size()) : 0;
  if (count == 0) return;
  // Past the last rim it starts again at the first: with 4 rims, index 3 goes to 0.
  CurrentRimIndex = CurrentRimIndex + 1 >= count ? 0 : CurrentRimIndex + 1;
  MountRims();
}

void UIManager::PreviousRim() {
  if (!rimsHolder) rimsHolder = GetComponent<RimsHolder>();
  const int count = rimsHolder ? static_cast<int>(rimsHolder->Rims.size()) : 0;
  if (count == 0) return;
  // Before the first rim it goes to the last: with 4 rims, index 0 goes to 3. An index above the
  // count, for instance from a longer list, also lands on 3.
  CurrentRimIndex =
      CurrentRimIndex - 1 < 0 || CurrentRimIndex > count ? count - 1 : CurrentRimIndex - 1;
  MountRims();
}

void UIManager::ConfirmRims() {
  SetShown(RimsSettingsMenu, false);
  StartGlide(CameraOriginalObject.get());
  isStartLerpingRimsSettingsMode = false;
  isStartLerpingRimsSettingsModeReverse = true;
  // Stepping through the rims changes only the display; the choice reaches the profile and
  // SharedObject here.
  if (PlayerInventory* inv = Profile()) inv->SetCarRims(CarName(), CurrentRimIndex);
  if (SharedObject::Instance) SharedObject::Instance->CarRimsIndex = CurrentRimIndex;
  Invoke("DelayedRimsSettingsModeDisplayOff", 1.0f);
}

// Works like its tuning counterpart: one second after confirming, the glide stops and the orbit
// control and panels come back.
void UIManager::DelayedRimsSettingsModeDisplayOff() {
  SetOrbit(true);
  SetPanels(true);
  isStartLerpingRimsSettingsMode = false;
  isStartLerpingRimsSettingsModeReverse = false;
}

// -- paint --

void UIManager::ColorSelection() {
  // Painting has no glide and leaves the orbit control as it is, so the panels can be swapped at
  // once without a delayed call.
  SetPanels(false);
  SetShown(ColorPicker, true);
}

// Only swaps the panels back. There is nothing left to save, because ColorChanged and
// ChangeMaterial store each choice as it is made.
void UIManager::ConfirmColor() {
  SetPanels(true);
  SetShown(ColorPicker, false);
}

void UIManager::ColorChanged(Color _selectedColor) {
  CarAttributes* attrs = Attributes();
  if (!attrs || !attrs->CanCustomizeColor) return;
  // The intact and the damaged body are painted alike, so the colour stays the same when one
  // replaces the other. Each is tested separately, as a car may have only one.
  if (attrs->BodyMaterial) attrs->BodyMaterial.SetColor(_selectedColor);
  if (attrs->BodyDestroyedMaterial) attrs->BodyDestroyedMaterial.SetColor(_selectedColor);
  if (PlayerInventory* inv = Profile()) {
    inv->CurrentHUDColor = _selectedColor;
    inv->SetColor(_selectedColor, CarName());
  }
}

void UIManager::ChangeMaterial(int _index) {
  CarAttributes* attrs = Attributes();
  if (!attrs || !attrs->CanCustomizeColor) return;
  // The range tests must come before the element access, since || stops at the first true one. An
  // unset entry is refused in the same way as a bad index.
  if (_index < 0 || _index >= static_cast<int>(ColorMaterials.size()) ||
      !ColorMaterials[static_cast<size_t>(_index)]) {
    Debug::LogError(fmt::format("UIManager: no paint finish {}", _index));
    return;
  }
  const Material& finish = ColorMaterials[static_cast<size_t>(_index)];
  // Only these two surface values are copied from the finish, so the body keeps the colour chosen
  // through ColorChanged. The loop runs over pointers, so *body tests whether the material itself
  // is set.
  for (Material* body : {&attrs->BodyMaterial, &attrs->BodyDestroyedMaterial}) {
    if (!*body) continue;
    body->SetFloat("_Metallic", finish.GetFloat("_Metallic"));
    body->SetFloat("_Glossiness", finish.GetFloat("_Glossiness"));
  }
  if (PlayerInventory* inv = Profile()) inv->SetColorMaterial(CarName(), _index);
  for (const Ref<GameObject>& marker : ColorMaterialsSelection) SetShown(marker, false);
  // There may be fewer markers than finishes: with 6 finishes and 4 markers, index 5 is applied
  // and stored, but no marker lights up.
  if (_index < static_cast<int>(ColorMaterialsSelection.size()))
    SetShown(ColorMaterialsSelection[static_cast<size_t>(_index)], true);
}

}  // namespace tv
