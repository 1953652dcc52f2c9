#pragma once
#include "app/window/GameWindow.h"

namespace tv {

// Keyboard and game controller for the player until a scene's own drive panel takes keys as
// fingers on its buttons: W/Up gas, S/Down brake, A/D/Left/Right steer, Space handbrake, Shift
// nitro, C the next camera view; WASD walks a character that has an on-screen joystick when no
// car is the player's. It writes the car's inputs only while one of its keys is held (and zeroes
// them once on letting go), so touches on a panel are not overwritten. With the tilt scheme
// chosen ("cnt" 2) the arrow keys tilt the device.
class DesktopControls {
 public:
  // Before every frame; reads the keys as the game saw them last frame.
  void BeforeFrame(const GameWindow::Pad& pad);

 private:
  bool drove_ = false;
  bool walked_ = false;
};

}  // namespace tv
