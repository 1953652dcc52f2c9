#pragma once
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/qa/QaScript.h"

namespace tv::qa {

// The drive inputs a script holds: gas, brake, steer (-1..1), handbrake, boost.
using DriveState = std::array<float, kDriveAxes>;

// Something that turns held drive inputs into the car's inputs, as a finger would. Apply runs
// before every frame; false when it has nothing to drive in this scene (the next one is tried).
class DriveSink {
 public:
  virtual ~DriveSink() = default;
  virtual bool Apply(const DriveState& state) = 0;
  virtual void Reset() {}  // a new world: nothing held
};

// The game's touch panel, when a scene has one: a held input is a finger on its button (gas,
// brake, handbrake, the layout's nitro button, left or right by the steer's sign), or the steering
// wheel, joystick or device tilt of those layouts held at the steer value. Buttons change only
// when the script's input changes, so what the game itself holds (a nitro burn) is left alone.
class DrivePanelInputs final : public DriveSink {
 public:
  bool Apply(const DriveState& state) override;
  void Reset() override { last_.fill(0.0f); }

 private:
  DriveState last_{};
};

// The fallback for scenes without a touch panel: writes the player's car's inputs as the panel
// would (boost from 1, none, to 2.5, the nitro button held fully), and like the panel leaves a
// car alone that cannot be controlled or is under external control. The car is the active player
// vehicle, else the first live car.
class DirectCarInputs final : public DriveSink {
 public:
  bool Apply(const DriveState& state) override;
  static bool CarPresent();
};

// The drive hook of the QA player: sinks in order (a touch panel first, once the game has one),
// then the direct fallback.
class DriveControls {
 public:
  DriveControls();
  void AddSink(std::unique_ptr<DriveSink> sink);  // tried before the fallback
  // Sets the given inputs and keeps the others; none given lets go of everything (written once).
  void Hold(const std::array<std::optional<float>, kDriveAxes>& change);
  void Reset() {
    for (auto& s : sinks_) s->Reset();
    state_.fill(0.0f);
    holding_ = releasing_ = false;
  }
  bool holding() const { return holding_; }
  const DriveState& state() const { return state_; }
  void BeforeFrame();

 private:
  std::vector<std::unique_ptr<DriveSink>> sinks_;
  DirectCarInputs fallback_;
  DriveState state_{};
  bool holding_ = false;
  bool releasing_ = false;
};

}  // namespace tv::qa
