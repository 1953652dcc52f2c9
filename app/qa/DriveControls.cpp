/*
 * Feeds the drive inputs held by a script into the game before each frame. Hold edits the wanted
 * state, and BeforeFrame offers it to the sinks in order until one accepts it, or else to the
 * direct fallback. The panel sink compares the state with the one it last applied and turns the
 * differences into finger presses, while the fallback writes the car's inputs anew each frame.
 */
#include "app/qa/DriveControls.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/UIInput.h"
#include "game/driving/DriveButton.h"
#include "game/driving/DriveButtons.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/JoystickControl.h"
#include "platform/vehicle/SteeringWheelControl.h"
#include "platform/vehicle/VehicleSettings.h"

namespace tv::qa {
namespace {
// A finger of its own for each held input, so lifting one leaves the others down.
constexpr int kFirstFinger = 40;

// A finger down on or up from the button, through the same touch path a player's finger takes
// (the button's event trigger). A button no finger can reach is left alone.
void Finger(DriveButton* b, int finger, bool down) {
  if (!b) return;
  if (down)
    UIInput::PressObject(b->gameObject, finger);
  else
    UIInput::Release(b->gameObject, finger);
}

CarController* FindCar() {
  if (CarController* car = CarController::ActivePlayerVehicle()) return car;
  return FindObjectOfType<CarController>();
}
}  // namespace

bool DirectCarInputs::CarPresent() { return FindCar() != nullptr; }

bool DirectCarInputs::Apply(const DriveState& s) {
  CarController* car = FindCar();
  if (!car) return false;
  // Still true: there is a car here, it is just not to be touched.
  if (!car->canControl || car->externalController) return true;
  car->gasInput = s[static_cast<size_t>(DriveAxis::Gas)];
  car->brakeInput = s[static_cast<size_t>(DriveAxis::Brake)];
  car->steerInput = s[static_cast<size_t>(DriveAxis::Steer)];
  car->handbrakeInput = s[static_cast<size_t>(DriveAxis::Handbrake)];
  // Scales 0..1 to 2.5 with a floor of 1, so inputs up to 0.4 give no boost, 0.6 gives 1.5 and 1
  // gives 2.5.
  car->boostInput = std::clamp(s[static_cast<size_t>(DriveAxis::Boost)] * 2.5f, 1.0f, 2.5f);
  return true;
}

bool DrivePanelInputs::Apply(const DriveState& s) {
  DriveButtons* panel = FindObjectOfType<DriveButtons>();
  if (!panel || !panel->isActiveAndEnabled()) return false;
  auto at = [](const DriveState& d, DriveAxis a) { return d[static_cast<size_t>(a)]; };
  auto press = [&](DriveButton* b, DriveAxis a, int finger) {
    // A button is only up or down, so just crossing zero counts: going from 0.3 to 0.8 sends
    // nothing, and any value above 0 is a full press.
    const bool now = at(s, a) > 0, before = at(last_, a) > 0;
    if (now != before) Finger(b, kFirstFinger + finger, now);
  };
  press(panel->gasButton.get(), DriveAxis::Gas, 0);
  press(panel->brakeButton.get(), DriveAxis::Brake, 1);
  press(panel->handbrakeButton.get(), DriveAxis::Handbrake, 2);
  const VehicleSettings& vs = VehicleSettings::Get();
  press(vs.mobileController == MobileController::SteeringWheel ? panel->NOSButtonSteeringWheel.get()
                                                               : panel->NOSButton.get(),
        DriveAxis::Boost, 3);
  const float steer = at(s, DriveAxis::Steer), was = at(last_, DriveAxis::Steer);
  if (steer != was) {
    switch (vs.mobileController) {
      case MobileController::TouchScreen:
        // Each side is compared on its own, so a swing from -1 to 1 lifts the left finger and puts
        // the right one down in the same call.
        if ((steer < 0) != (was < 0)) Finger(panel->leftButton.get(), kFirstFinger + 4, steer < 0);
        if ((steer > 0) != (was > 0)) Finger(panel->rightButton.get(), kFirstFinger + 5, steer > 0);
        break;
      case MobileController::SteeringWheel:
        if (SteeringWheelControl* w = panel->steeringWheel.get()) {
          if (steer != 0)
            w->Hold(steer);
          else
            w->Release();
        }
        break;
      case MobileController::Joystick:
        if (JoystickControl* j = panel->joystick.get()) {
          if (steer != 0)
            j->HoldHorizontal(steer);
          else
            j->Release();
        }
        break;
      case MobileController::Gyro:
        // Steer 0.5 at a sensitivity of 2 feeds a tilt of 0.25. A sensitivity of 0 or less feeds
        // no tilt, which avoids dividing by zero.
        Input::FeedAcceleration({vs.gyroSensitivity > 0 ? steer / vs.gyroSensitivity : 0.0f, 0, 0});
        break;
    }
  }
  // Stored last, because every comparison above needs the previous state.
  last_ = s;
  return true;
}

DriveControls::DriveControls() { sinks_.push_back(std::make_unique<DrivePanelInputs>()); }

// Takes ownership and queues behind the panel and earlier sinks. The pointer must not be null,
// since BeforeFrame and Reset call through it unchecked.
void DriveControls::AddSink(std::unique_ptr<DriveSink> sink) { sinks_.push_back(std::move(sink)); }

void DriveControls::Hold(const std::array<std::optional<float>, kDriveAxes>& change) {
  bool any = false;
  for (size_t i = 0; i < change.size(); ++i)
    if (change[i]) {
      // With gas held at 1, a change that gives only steer leaves gas at 1. An explicit 0 still
      // counts as a change, so the inputs stay held at that value rather than being handed back to
      // the game.
      state_[i] = *change[i];
      any = true;
    }
  holding_ = true;
  releasing_ = !any;
  if (releasing_) state_.fill(0.0f);
}

void DriveControls::BeforeFrame() {
  if (!holding_) return;
  bool applied = false;
  for (auto& s : sinks_)
    if ((applied = s->Apply(state_))) break;
  if (!applied) fallback_.Apply(state_);
  // Let go once, then leave the inputs to the game.
  if (releasing_) holding_ = releasing_ = false;
}

}  // namespace tv::qa
