#pragma once
#include "engine/core/Component.h"

namespace tv {

class DriveButton;
class SteeringWheelControl;
class JoystickControl;

// The driving panel: arranges itself for the mobile control type, reads every control and
// writes gas, brake, steer, handbrake and boost into the player's car. Also the settings box.
class DriveButtons : public MonoBehaviour {
  TV_CLASS(DriveButtons, MonoBehaviour)
 public:
  static void Reflect(Reflector<DriveButtons>& r);

  Ref<DriveButton> gasButton, gradualGasButton;
  Ref<DriveButton> brakeButton;
  Ref<DriveButton> leftButton, rightButton;
  Ref<GameObject> PostnForSteering;
  Ref<SteeringWheelControl> steeringWheel;
  Ref<DriveButton> handbrakeButton;
  Ref<DriveButton> NOSButton, NOSButtonSteeringWheel;
  Ref<DriveButton> gearButton;
  Ref<JoystickControl> joystick;
  Ref<GameObject> soundbox, musicbox, controlbox, soundimg, musicimg, controlimg;

  float gasInput = 0, brakeInput = 0, leftInput = 0, rightInput = 0;
  float steeringWheelInput = 0, handbrakeInput = 0, NOSInput = 1;
  float gyroInput = 0, joystickInput = 0;
  bool canUseNos = false;

  void Start() override;
  void Update() override;

  void sound();
  void music();
  void control();
  void SetContolles(int ID);
  void SetMobileController(int index);
  void changeControl();
  void changeControlToArrow();
  void SetQuality(int index);
  void ChangeCamera();
  void contrlchangecustom();
  void contrlchangefun();
  void contrlchangedrift();
  void contrlchangerace();
  float GetInput(DriveButton* button);

 private:
  void Tabs();
  void Layout();
  void SteerKeysToControls();
  bool keysHoldWheel_ = false;
  bool keysHoldStick_ = false;
};

}  // namespace tv
