#pragma once
#include "engine/core/Component.h"
#include "engine/input/KeyCode.h"
#include "engine/ui/PointerEvents.h"

namespace tv {

class Button;
class Slider;
class MiniGameController;

// One pressable drive control: turns a finger (or its bound key) into a smooth press value 0..1.
class DriveButton : public MonoBehaviour, public IPointerDownHandler, public IPointerUpHandler {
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
  // On desktop a held key is a finger on the button.
  KeyCode key = KeyCode::None;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDisable() override;

  void OnPointerDown(PointerEventData&) override { OnPress(true); }
  void OnPointerUp(PointerEventData&) override { OnPress(false); }

  void OnPress(bool isPressed);
  void Onpressing();
  void OnReleasing();
  void BreakDown();
  void BreakUp();

 private:
  bool keyHeld_ = false;
};

}  // namespace tv
