#pragma once
#include <array>

#include "app/window/GameWindow.h"

namespace tv {

// Keyboard and game controller for the player. In a scene with a drive panel whose buttons have
// keys (W, S, A, D, Space, Left Shift), the panel drives: the arrows, Right Shift and a game
// controller are pressed as those keys for it. Without one, these controls drive the player's car
// themselves: W/Up gas, S/Down brake, A/D/Left/Right steer, Space handbrake, Shift nitro, C the
// next camera view; they write the car's inputs only while one of them is held (and zero them
// once on letting go), so touches are not overwritten. WASD walks a character that has an
// on-screen joystick when no car is the player's. With the tilt scheme chosen ("cnt" 2) the
// arrow keys tilt the device.
class DesktopControls {
 public:
  // Before every frame; reads the keys as the game saw them last frame.
  void BeforeFrame(const GameWindow::Pad& pad);

 private:
  void PressPanelKeys(const GameWindow::Pad& pad);
  bool drove_ = false;
  bool walked_ = false;
  std::array<bool, 6> fed_{};  // panel keys held down on the player's behalf
};

}  // namespace tv
