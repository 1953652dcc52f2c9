/*
 * Turns a press by finger or bound key into the input value that DriveButtons reads. Events set
 * the pressing flag through OnPress; Update then ramps input up or down, or copies the slider
 * while it is pressed. A key goes through the EventTrigger where there is one, so it fires the
 * same scene bindings as a finger.
 */
#include "game/driving/DriveButton.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/render/TrailRenderer.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Slider.h"
#include "game/gameplay/MiniGameController.h"
#include "game/garage/CarAttributes.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/VehicleSettings.h"

namespace tv {

void DriveButton::Reflect(Reflector<DriveButton>& r) {
  TV_FIELD(r, pressing);
  TV_FIELD(r, input);
  TV_FIELD(r, Nos);
  TV_FIELD(r, NosRuning);
  TV_FIELD(r, gasPressed);
  TV_FIELD(r, button);
  TV_FIELD(r, slider);
  // Read-only and typed as a behaviour: the gameplay controller's own fields name this class,
  // and two classes naming each other cannot both register first.
  r.Property("miniGameCntrl",
             [](DriveButton* b) { return Ref<MonoBehaviour>(b->miniGameCntrl.get()); });
  TV_FIELD(r, key);
  TV_OP(r, OnPress);
  TV_OP(r, Onpressing);
  TV_OP(r, OnReleasing);
  TV_OP(r, BreakDown);
  TV_OP(r, BreakUp);
}

void DriveButton::Awake() {
  // Either may be missing; Update chooses between ramp and slider by whether a slider was found.
  button = GetComponent<Button>();
  slider = GetComponent<Slider>();
}

void DriveButton::Start() { miniGameCntrl = FindObjectOfType<MiniGameController>(); }

void DriveButton::Update() {
  // A bound key acts as a finger: its press and its release, nothing in between, so a finger
  // on the same button is not overruled while the key is up.
  if (key != KeyCode::None) {
    const bool down = Input::GetKey(key);
    if (down != keyHeld_) {
      keyHeld_ = down;
      KeyFinger(down);
    }
  }
  // A blocked button drops to 0 at once instead of ramping down. The press is dropped too, so a
  // key still held has to be released and pressed again.
  if (Button* b = button.get(); b && !b->interactable) {
    pressing = false;
    input = 0;
    return;
  }
  Slider* s = slider.get();
  if (s && !s->interactable) {
    pressing = false;
    input = 0;
    s->SetValue(0);
    return;
  }
  const VehicleSettings& vs = VehicleSettings::Get();
  if (s) {
    // A slider skips the ramp: it gives its own value while pressed and springs back to 0 on
    // release.
    input = pressing ? s->value() : 0.0f;
    s->SetValue(input);
  } else if (pressing) {
    // With a sensitivity of 5, for example, a press reaches 1 after 0.2 s and the clamp below
    // holds it there.
    input += Time::deltaTime * vs.UIButtonSensitivity;
  } else {
    input -= Time::deltaTime * vs.UIButtonGravity;
  }
  input = std::clamp(input, 0.0f, 1.0f);
}

void DriveButton::KeyFinger(bool down) {
  EventTrigger* trigger = GetComponent<EventTrigger>();
  // Without an active trigger the key still moves the value through OnPress, but other actions
  // bound to the trigger do not run.
  if (!trigger || !trigger->isActiveAndEnabled()) {
    OnPress(down);
    return;
  }
  PointerEventData data;
  if (down)
    trigger->OnPointerDown(data);
  else
    trigger->OnPointerUp(data);
}

void DriveButton::OnDisable() {
  input = 0;
  pressing = false;
  // Forgetting the key makes one that is still down count as a new press when the button is
  // enabled again.
  keyHeld_ = false;
}

void DriveButton::OnPress(bool isPressed) {
  pressing = isPressed;
  if (isPressed) return;
  // Applies to the release of a nitro button with at least one charge left: the trail renderers on
  // the controller's trials stop emitting.
  if (PlayerPrefs::GetInt("nitro") > 0 && Nos && miniGameCntrl)
    for (const auto& t : miniGameCntrl->trials)
      if (GameObject* go = t.get())
        for (TrailRenderer* tr : go->GetComponents<TrailRenderer>()) tr->emitting = false;
}

void DriveButton::Onpressing() { gasPressed = true; }
void DriveButton::OnReleasing() { gasPressed = false; }

void DriveButton::BreakDown() {
  // The car is looked up at each call, so the binding keeps working after the player changes cars.
  if (CarController* car = CarController::ActivePlayerVehicle())
    if (CarAttributes* a = car->GetComponent<CarAttributes>()) a->BrakeOn();
}

void DriveButton::BreakUp() {
  if (CarController* car = CarController::ActivePlayerVehicle())
    if (CarAttributes* a = car->GetComponent<CarAttributes>()) a->BrakeOff();
}

}  // namespace tv
