#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Statics.h"
#include "engine/math/Color.h"
#include "engine/render/Material.h"

namespace tv {

class AdManager;
class Camera;
class Image;
class OrbitListener;
class ParticleSystem;
class PlayerInventory;
class RimsHolder;
class Slider;
class Text;
class Toggle;
class WheelCollider;
class CarAttributes;

// The main menu and the garage: shows one car of the catalogue on the turntable, sells it for
// cash or three rewarded videos, keeps every cash read-out in step with the profile, runs the
// menu's switches, and the tuning, rims and paint screens that work on the displayed car.
class UIManager : public MonoBehaviour {
  TV_CLASS(UIManager, MonoBehaviour)
 public:
  static void Reflect(Reflector<UIManager>& r);
  static inline Ref<UIManager> Instance;

  // -- car selection --
  int CurrentIndex = 0;
  Ref<GameObject> CurrentSelectedCar;
  Ref<Transform> CarHolderPos;  // turntable anchor
  float MaxHealth = 100.0f;
  float MaxSpeed = 100.0f;
  float FillingLineSpeed = 2.0f;
  float FillingBoxSpeed = 2.0f;
  float TargetHealthFillAmount = 0.0f;
  float TargetSpeedFillAmount = 0.0f;
  bool StartFillingSpeed = false;
  bool StartFillingHealth = false;
  bool StartLineFilling = false;
  bool StartBoxFilling = false;
  Ref<AdManager> AdHandler;

  // Cash read-outs: main, player, store, ad panel, fortune wheel.
  Ref<Text> TotalCashText;
  Ref<Text> PlayerCashText;
  Ref<Text> StoreCashText;
  Ref<Text> AdPanelCashText;
  Ref<Text> SpinWheelCashText;
  std::vector<Ref<Text>> BestScoreTexts;

  // What CheckCarStatus shows and hides.
  Ref<GameObject> PurchaseOptions;
  Ref<GameObject> TestDriveButton;
  Ref<GameObject> VideoUnlockButton;
  Ref<Text> VideoUnlockText;
  Ref<Text> VideosPriceText;
  Ref<GameObject> PlayButton;
  Ref<GameObject> CustomizeButton;
  Ref<Image> LockImage;
  Ref<Text> CoinsPriceText;
  std::vector<Ref<GameObject>> OwnedCarControls;
  Ref<GameObject> NotEnoughCashPopup;
  Ref<Image> NextArrowImage;
  Ref<Image> PreviousArrowImage;
  Ref<GameObject> SwitchFlasher;
  Ref<ParticleSystem> DustParticle;

  // Bars: the store bars follow the displayed car; the line and box bars are the intro animation.
  Ref<Image> StoreSpeedBar;
  Ref<Image> StoreHealthBar;
  Ref<Image> SpeedLineFiller;
  Ref<Image> HealthLineFiller;
  Ref<Image> SpeedBoxFiller;
  Ref<Image> HealthBoxFiller;

  // Panels.
  Ref<GameObject> MainMenuCanvas;  // hidden at once after a return from gameplay
  Ref<GameObject> BaseUI;
  Ref<GameObject> WorldCanvasObject;
  Ref<GameObject> environmentSel;
  Ref<GameObject> CanvasL;
  Ref<GameObject> LoadingScreen;  // carries the loading screen

  // Switches.
  Ref<Image> MusicIcon;
  Ref<Image> MusicIcon2;
  Ref<Image> SoundIcon;
  Ref<Image> SoundIcon2;
  std::string MusicOnSprite, MusicOffSprite, SoundOnSprite, SoundOffSprite;
  Ref<Toggle> PostProcessingToggle;
  Ref<Toggle> SlowMoToggle;  // SlowMotionToggle() is the operation
  Ref<GameObject> PostProcessingEffect;
  std::vector<Ref<GameObject>> ControlHighlights;  // touch buttons, steering wheel, tilt
  Ref<GameObject> AudioTabOn;
  Ref<GameObject> AudioTabOff;

  // Fold-out "other" menu.
  Ref<GameObject> LeaderboardButtonObject;
  std::vector<Ref<GameObject>> OtherLines;
  bool isReverese = false;

  // Links (settings of ours).
  std::string MoreGamesLink;
  std::string StoreAppDetailsLink = "market://details?id=";
  std::string ApplicationIdentifier;
  std::string PrivacyPolicyLink;

  // -- camera glides --
  Ref<Camera> MainCamera;            // Camera::main() when not set
  Ref<OrbitListener> orbitListener;  // found on the camera when not set
  Ref<Transform> TVCameraPos;
  Ref<Transform> CameraOriginalObject;
  Ref<Transform> CarSettingsCameraPos;
  Ref<Transform> RimsSettingsCameraPos;
  float CameraLerpingSpeed = 0.5f;
  float startTime = 0.0f;
  float journeyLength = 0.0f;
  bool isStartLerping = false;
  bool isStartLerpingReverse = false;
  bool isStartLerpingCarSettingsMode = false;
  bool isStartLerpingCarSettingsModeReverse = false;
  bool isStartLerpingRimsSettingsMode = false;
  bool isStartLerpingRimsSettingsModeReverse = false;

  // -- tuning --
  float SuspensionMinValue = 0.1f;
  float SuspensionMaxValue = 0.4f;
  float CamberMinValue = 0.0f;
  float CamberMaxValue = 10.0f;
  float DefaultSuspensionValue = 0.2f;
  float CurrentSuspensionValue = 0.0f;
  float CurrentCamberValue = 0.0f;
  std::vector<Ref<WheelCollider>> CurrentCarWheels;
  Ref<Slider> SuspensionSlider;
  Ref<Slider> CamberSlider;
  Ref<GameObject> CarSettingsMenu;
  Ref<GameObject> RimsSettingsMenu;
  Ref<GameObject> ColorPicker;

  // -- rims and paint --
  Ref<RimsHolder> rimsHolder;
  int CurrentRimIndex = 0;
  std::vector<Ref<GameObject>> PreviousRims;
  std::vector<Material> ColorMaterials;  // paint finishes: "_Metallic" and "_Glossiness"
  std::vector<Ref<GameObject>> ColorMaterialsSelection;

  void Awake() override;
  void Start() override;
  void Update() override;

  // Called by other screens.
  void UpdateCash(int value);
  void GetCash();
  void _reward_one() { Reward(200); }
  void _reward_two() { Reward(400); }
  void _reward_three() { Reward(600); }
  void _reward_four() { Reward(800); }
  void _reward_five() { Reward(1000); }
  void _reward_six() { Reward(1200); }
  void _reward_seven() { Reward(1500); }
  void CheckOrText() {}

  // Car selection and purchase.
  void Init();
  void SwitchRightSelection();
  void SwitchLeftSelection();
  void SwitchFlasherReturn();
  void CheckCarStatus();
  void PurchaseWithCoins();
  void RewardedUnlockCar();
  void RewardedUnlockCarAD();
  void updateTextforReward();
  void PurchaseWithVideosSuccess();
  void PurchaseWithLinkDelayReward();
  void freeCOinByAD() { UpdateCash(10000); }
  void freeCOinByAD2() { UpdateCash(20000); }
  void ShareButtonForCash();
  void RewardShareCheckWithDelay();

  // Menu buttons.
  void PsSelBtn();
  void ShowMed();
  void HideMed();
  void ShowAD();
  void AdOnExit();
  void Logs(std::string GetLog);
  void test_drive();
  void Back();
  void Exit();
  void MoreGames();
  void RateUS();
  void PrivacyPolicyBtn();
  void LeaderboardButton();
  void OtherButton();
  void RevereseOtherButtons();
  void DelayedOff();
  void MusicOnButtonToggle();
  void MusicOffButtonToggle();
  void SoundsOnButtonToggle();
  void SoundsOffButtonToggle();
  void PostProcessorEffectsToggle();
  void SlowMotionToggle();
  void ToggleMusic(bool _setMusic);
  void ToggleSounds(bool _setSounds);
  void SetContolles(int ID);
  void chkcntrl();
  void auioslct();
  void grphslct();
  void PlaySelectButton();
  // Starts the glide to the TV view (the mode screen's opening binds it).
  void StartTVLerping();
  void ReturnFromTVToSelection();
  void BaseUIDisplayOn();
  void ReturnNormalLerping();
  void SpecsAnimations() {}

  // Tuning, rims, paint.
  void CarSettingsMode();
  void SuspensionSliderValues(Slider* _slider);
  void CamberSliderValues(Slider* _slider);
  void ConfirmSettings();
  void DelayedCarSettingsModeDisplayOn();
  void DelayedCarSettingsModeDisplayOff();
  void DelayedWheelAlign();
  void RimsSettings();
  void NextRim();
  void PreviousRim();
  void ConfirmRims();
  void DelayedRimsSettingsModeDisplayOn();
  void DelayedRimsSettingsModeDisplayOff();
  void ColorSelection();
  void ConfirmColor();
  void ColorChanged(Color _selectedColor);
  void ChangeMaterial(int _index);

  // The displayed car's name, its profile key ("<model>(Clone)").
  std::string CarName() const;

 private:
  void Reward(int amount) { UpdateCash(amount); }
  void SpawnCurrentCar();
  void StepSelection(int step);
  CarAttributes* Attributes() const;
  int CarCount() const;
  Transform* CameraTransform() const;
  void Glide(Transform* target);
  void StartGlide(Transform* target);
  void SetOrbit(bool canRotate);
  void SetPanels(bool shown);
  void SetMusicSprites(bool on);
  void SetSoundSprites(bool on);
  void MountRims();
  static void SetText(const Ref<Text>& t, const std::string& s);
  static void SetShown(const Ref<GameObject>& g, bool on);
};

}  // namespace tv
