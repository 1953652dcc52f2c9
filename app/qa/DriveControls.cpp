#include "app/qa/DriveControls.h"

#include <algorithm>

#include "engine/core/World.h"
#include "platform/vehicle/CarController.h"

namespace tv::qa {
namespace {
CarController* FindCar() {
  if (CarController* car = CarController::ActivePlayerVehicle()) return car;
  return FindObjectOfType<CarController>();
}
}  // namespace

bool DirectCarInputs::CarPresent() { return FindCar() != nullptr; }

bool DirectCarInputs::Apply(const DriveState& s) {
  CarController* car = FindCar();
  if (!car) return false;
  if (!car->canControl || car->externalController) return true;
  car->gasInput = s[static_cast<size_t>(DriveAxis::Gas)];
  car->brakeInput = s[static_cast<size_t>(DriveAxis::Brake)];
  car->steerInput = s[static_cast<size_t>(DriveAxis::Steer)];
  car->handbrakeInput = s[static_cast<size_t>(DriveAxis::Handbrake)];
  car->boostInput = std::clamp(s[static_cast<size_t>(DriveAxis::Boost)] * 2.5f, 1.0f, 2.5f);
  return true;
}

DriveControls::DriveControls() = default;

void DriveControls::AddSink(std::unique_ptr<DriveSink> sink) { sinks_.push_back(std::move(sink)); }

void DriveControls::Hold(const std::array<std::optional<float>, kDriveAxes>& change) {
  bool any = false;
  for (size_t i = 0; i < change.size(); ++i)
    if (change[i]) {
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
