#pragma once
#include "engine/core/Component.h"
#include "engine/input/KeyCode.h"

namespace tv {

class Button;
class Slider;
class MiniGameController;

// One pressable drive control: turns a finger (or its bound key) into a smooth press value 0..1.
// The finger reaches it through the press and release events of the object's EventTrigger, bound
// in the scene to OnPress (and to whatever else the button does: brake lamp, nitro burn).
class DriveButton : public MonoBehaviour {
  TV_CLASS(DriveButton, MonoBehaviour)
 public:
  static void Reflect(Reflector<DriveButton>& r);

  bool pressing = false;
  float input = 0;
  bool Nos = false;
  bool NosRuning = false;
  bool gasPressed = false;
  Ref<Button> button;
  Ref<Slider> slider;
  Ref<MiniGameController> miniGameCntrl;
  // On desktop a held key is a finger on the button: it raises the same press and release events.
  KeyCode key = KeyCode::None;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDisable() override;

  void OnPress(bool isPressed);
  void Onpressing();
  void OnReleasing();
  void BreakDown();
  void BreakUp();

 private:
  void KeyFinger(bool down);
  bool keyHeld_ = false;
};

}  // namespace tv
