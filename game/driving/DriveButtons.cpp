/*
 * Gathers the on-screen controls into one set of inputs and hands them to the active player car.
 * Update first settles the tabs and the layout, then lets the steering keys work the wheel or
 * stick, and only then reads the controls, so a key counts in the same frame. The control scheme
 * lives in VehicleSettings; the operations further down change it and the next Update acts on it.
 * Off mobile, Start hides the controls and disables the behaviour, which ends the per-frame work.
 */
#include "game/driving/DriveButtons.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/io/QualitySettings.h"
#include "game/driving/DriveButton.h"
#include "platform/vehicle/CarCamera.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/JoystickControl.h"
#include "platform/vehicle/SteeringWheelControl.h"
#include "platform/vehicle/VehicleSettings.h"

namespace tv {

namespace {
// An empty reference gives null, so Shown reports false and Show does nothing for controls the
// scene leaves out.
template <class T>
GameObject* ObjOf(const Ref<T>& r) {
  T* t = r.get();
  return t ? t->gameObject : nullptr;
}
template <class T>
bool Shown(const Ref<T>& r) {
  GameObject* g = ObjOf(r);
  return g && g->activeSelf();
}
template <class T>
void Show(const Ref<T>& r, bool on) {
  if (GameObject* g = ObjOf(r)) g->SetActive(on);
}
// Overload for references to a game object itself. It is preferred over the template, which goes
// through a component's gameObject.
void Show(const Ref<GameObject>& r, bool on) {
  if (r) r->SetActive(on);
}

// Reaches only the car that is active at the moment of the call; without one the speed is not kept
// for later.
void MaxSpeed(float kmh) {
  if (CarController* car = CarController::ActivePlayerVehicle()) car->maxspeed = kmh;
}
}  // namespace

void DriveButtons::Reflect(Reflector<DriveButtons>& r) {
  TV_FIELD(r, gasButton);
  TV_FIELD(r, gradualGasButton);
  TV_FIELD(r, brakeButton);
  TV_FIELD(r, leftButton);
  TV_FIELD(r, rightButton);
  TV_FIELD(r, PostnForSteering);
  TV_FIELD(r, steeringWheel);
  TV_FIELD(r, handbrakeButton);
  TV_FIELD(r, NOSButton);
  TV_FIELD(r, NOSButtonSteeringWheel);
  TV_FIELD(r, gearButton);
  TV_FIELD(r, joystick);
  TV_FIELD(r, soundbox);
  TV_FIELD(r, musicbox);
  TV_FIELD(r, controlbox);
  TV_FIELD(r, soundimg);
  TV_FIELD(r, musicimg);
  TV_FIELD(r, controlimg);
  TV_FIELD(r, gasInput);
  TV_FIELD(r, brakeInput);
  TV_FIELD(r, leftInput);
  TV_FIELD(r, rightInput);
  TV_FIELD(r, steeringWheelInput);
  TV_FIELD(r, handbrakeInput);
  TV_FIELD(r, NOSInput);
  TV_FIELD(r, gyroInput);
  TV_FIELD(r, joystickInput);
  TV_FIELD(r, canUseNos);
  TV_OP(r, sound);
  TV_OP(r, music);
  TV_OP(r, control);
  TV_OP(r, SetContolles);
  TV_OP(r, SetMobileController);
  TV_OP(r, changeControl);
  TV_OP(r, changeControlToArrow);
  TV_OP(r, SetQuality);
  TV_OP(r, ChangeCamera);
  TV_OP(r, contrlchangecustom);
  TV_OP(r, contrlchangefun);
  TV_OP(r, contrlchangedrift);
  TV_OP(r, contrlchangerace);
  TV_OP(r, GetInput);
}

void DriveButtons::Start() {
  if (VehicleSettings::Get().mobile()) return;
  Show(gasButton, false);
  Show(gradualGasButton, false);
  Show(leftButton, false);
  Show(rightButton, false);
  Show(brakeButton, false);
  Show(steeringWheel, false);
  Show(handbrakeButton, false);
  Show(NOSButton, false);
  Show(NOSButtonSteeringWheel, false);
  Show(gearButton, false);
  Show(joystick, false);
  SetEnabled(false);
}

void DriveButtons::Tabs() {
  const int box = PlayerPrefs::GetInt("box");
  // Values outside 1 to 3, such as the 0 of an unset key, leave the boxes as they are.
  if (box < 1 || box > 3) return;
  Show(soundbox, box == 1);
  Show(soundimg, box == 1);
  Show(musicbox, box == 2);
  Show(musicimg, box == 2);
  Show(controlbox, box == 3);
  Show(controlimg, box == 3);
}

void DriveButtons::Layout() {
  const VehicleSettings& vs = VehicleSettings::Get();
  const MobileController type = vs.mobileController;
  if (type == MobileController::Joystick) return;
  // Moves the brake button to another control's place, and does nothing if either of them is
  // missing.
  auto moveBrakeTo = [this](Transform* where) {
    if (GameObject* b = ObjOf(brakeButton); b && where)
      b->transform()->SetPosition(where->position());
  };
  Ref<DriveButton> nosButton = NOSButton;
  if (type == MobileController::SteeringWheel) {
    // Update adds up the steering sources, so an old tilt value would go on steering after a
    // change of scheme.
    gyroInput = 0;
    // Runs only when the wheel is about to appear, so the brake is moved once and not on every
    // frame.
    if (steeringWheel && !Shown(steeringWheel)) {
      Show(steeringWheel, true);
      if (PostnForSteering) moveBrakeTo(PostnForSteering->transform());
    }
    nosButton = NOSButtonSteeringWheel;
  } else if (type == MobileController::Gyro) {
    // A tilt reading of 0.2 with a sensitivity of 2, for example, steers by 0.4.
    gyroInput = Input::acceleration().x * vs.gyroSensitivity;
    // The left button is hidden in this scheme, so the brake can take its place.
    if (GameObject* l = ObjOf(leftButton)) moveBrakeTo(l->transform());
    if (Shown(steeringWheel)) Show(steeringWheel, false);
  } else {
    gyroInput = 0;
    if (Shown(steeringWheel)) Show(steeringWheel, false);
  }
  // The comparison limits SetActive to real changes. Update refreshes canUseNos after this call,
  // so the button follows the car one frame later.
  if (nosButton && Shown(nosButton) != canUseNos) Show(nosButton, canUseNos);
  if (Shown(joystick)) Show(joystick, false);
  if (type == MobileController::Gyro || type == MobileController::SteeringWheel) {
    if (Shown(leftButton)) Show(leftButton, false);
    if (Shown(rightButton)) Show(rightButton, false);
  } else {
    if (leftButton && !Shown(leftButton)) {
      // Tilt may have put the brake where the left button stands, so it is moved away before that
      // button comes back.
      if (PostnForSteering) moveBrakeTo(PostnForSteering->transform());
      Show(leftButton, true);
    }
    if (rightButton && !Shown(rightButton)) Show(rightButton, true);
  }
}

// In the wheel and joystick layouts the left and right buttons are hidden, so their keys turn
// the wheel or push the stick instead; a finger on those controls is left alone.
void DriveButtons::SteerKeysToControls() {
  const MobileController type = VehicleSettings::Get().mobileController;
  auto keyOf = [](const Ref<DriveButton>& b) { return b ? b->key : KeyCode::None; };
  const KeyCode lk = keyOf(leftButton), rk = keyOf(rightButton);
  // Both keys together cancel to 0, which counts as no key and releases a control the keys were
  // holding.
  float dir = 0;
  if (lk != KeyCode::None && Input::GetKey(lk)) dir -= 1;
  if (rk != KeyCode::None && Input::GetKey(rk)) dir += 1;
  SteeringWheelControl* wheel = steeringWheel.get();
  if (wheel) {
    // keysHoldWheel_ records that the keys hold the wheel, not a finger. Keys take the wheel only
    // while it is not pressed, and only a hold they began is released. A change of scheme with a
    // key still down also ends in the release branch.
    if (type == MobileController::SteeringWheel && dir != 0 &&
        (keysHoldWheel_ || !wheel->pressed())) {
      wheel->Hold(dir);
      keysHoldWheel_ = true;
    } else if (keysHoldWheel_) {
      wheel->Release();
      keysHoldWheel_ = false;
    }
  }
  JoystickControl* stick = joystick.get();
  if (stick) {
    // The stick follows the same ownership rule as the wheel, with its own flag.
    if (type == MobileController::Joystick && dir != 0 && (keysHoldStick_ || !stick->pressed())) {
      stick->HoldHorizontal(dir);
      keysHoldStick_ = true;
    } else if (keysHoldStick_) {
      stick->Release();
      keysHoldStick_ = false;
    }
  }
}

float DriveButtons::GetInput(DriveButton* button) { return button ? button->input : 0.0f; }

void DriveButtons::Update() {
  Tabs();
  Layout();
  SteerKeysToControls();
  gasInput = GetInput(gasButton) + GetInput(gradualGasButton);
  brakeInput = GetInput(brakeButton);
  leftInput = GetInput(leftButton);
  rightInput = GetInput(rightButton);
  handbrakeInput = GetInput(handbrakeButton);
  // Nitro boosts only while a burn runs, so every boost is paid for with a charge; a finger
  // held on the button outside a burn does nothing.
  const bool burning = (NOSButton && NOSButton->NosRuning) ||
                       (NOSButtonSteeringWheel && NOSButtonSteeringWheel->NosRuning);
  // In a burn, a half press gives 0.5 * 2.5 = 1.25, while a quarter press gives 0.625 and is
  // raised to 1. The upper limit of 2.5 matters when both buttons are pressed. A value of 1 means
  // no boost.
  NOSInput = burning ? (GetInput(NOSButton) + GetInput(NOSButtonSteeringWheel)) * 2.5f : 1.0f;
  if (NOSInput < 1) NOSInput = 1;
  NOSInput = std::min(NOSInput, 2.5f);
  if (SteeringWheelControl* w = steeringWheel.get()) steeringWheelInput = w->input();
  if (JoystickControl* j = joystick.get()) joystickInput = j->horizontal();

  CarController* car = CarController::ActivePlayerVehicle();
  // The tabs, layout and input fields above are kept up to date even while there is no car.
  if (!car) return;
  canUseNos = car->useNOS;
  // Nothing is written to a car that is locked or driven by an external controller, so that
  // controller's inputs are not overwritten. canUseNos is refreshed before this test, so the nitro
  // button still matches the car.
  if (!car->canControl || car->externalController) return;
  car->gasInput = gasInput;
  car->brakeInput = brakeInput;
  // Right is positive and left negative: a full right press with a half left press gives 0.5. The
  // sum is not clamped here.
  car->steerInput = rightInput - leftInput + steeringWheelInput + gyroInput + joystickInput;
  car->handbrakeInput = handbrakeInput;
  car->boostInput = NOSInput;
}

// These three only store the chosen tab; Tabs shows it at the next Update.
void DriveButtons::sound() { PlayerPrefs::SetInt("box", 1); }
void DriveButtons::music() { PlayerPrefs::SetInt("box", 2); }
void DriveButtons::control() { PlayerPrefs::SetInt("box", 3); }

void DriveButtons::SetContolles(int ID) {
  VehicleSettings& vs = VehicleSettings::Get();
  // This numbering has the wheel at 1 and tilt at 2, the reverse of the enum, so the ID must not
  // be cast as in SetMobileController. Any other ID leaves both the scheme and the stored value
  // alone.
  switch (ID) {
    case 0:
      vs.mobileController = MobileController::TouchScreen;
      break;
    case 1:
      vs.mobileController = MobileController::SteeringWheel;
      break;
    case 2:
      vs.mobileController = MobileController::Gyro;
      break;
    default:
      return;
  }
  PlayerPrefs::SetInt("cnt", ID);
}

void DriveButtons::SetMobileController(int index) {
  // Keeps the cast below within the four schemes. Unlike SetContolles, this does not store the
  // choice in PlayerPrefs.
  if (index < 0 || index > 3) return;
  // The settings enum is numbered as this operation's index: touch, tilt, wheel, joystick.
  VehicleSettings::Get().mobileController = static_cast<MobileController>(index);
}

void DriveButtons::changeControl() {
  VehicleSettings::Get().mobileController = MobileController::SteeringWheel;
}
void DriveButtons::changeControlToArrow() {
  VehicleSettings::Get().mobileController = MobileController::TouchScreen;
}

void DriveButtons::SetQuality(int index) { QualitySettings::SetQualityLevel(index); }

void DriveButtons::ChangeCamera() {
  // Looked up at each call, so no stored reference can go stale when the camera is replaced.
  CarCamera* cam = FindObjectOfType<CarCamera>();
  if (cam && cam->isActiveAndEnabled()) cam->ChangeCamera();
}

// The four presets pair a behaviour type, held in the shared settings, with a top speed set on the
// current car: 100 here, then 120, 80 and 200.
void DriveButtons::contrlchangecustom() {
  VehicleSettings::Get().behaviorType = BehaviorType::Custom;
  MaxSpeed(100);
}
void DriveButtons::contrlchangefun() {
  VehicleSettings::Get().behaviorType = BehaviorType::Fun;
  MaxSpeed(120);
}
void DriveButtons::contrlchangedrift() {
  VehicleSettings::Get().behaviorType = BehaviorType::Drift;
  MaxSpeed(80);
}
void DriveButtons::contrlchangerace() {
  VehicleSettings::Get().behaviorType = BehaviorType::Racing;
  MaxSpeed(200);
}

}  // namespace tv
