/*
 * Turns the keyboard and game controller into driving or walking input once a frame, by the first
 * of three routes that applies. If the scene has a DriveButton with a key, input is passed on as
 * key presses; otherwise it is written into the player's car; failing that, it pushes the
 * character's joystick. What was held is remembered between frames, so that letting go is passed
 * on too.
 */
#include "app/window/DesktopControls.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "game/driving/DriveButton.h"
#include "game/openworld/WalkJoystick.h"
#include "platform/character/ThirdPersonUserControl.h"
#include "platform/vehicle/CarCamera.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/JoystickControl.h"

namespace tv {
namespace {
bool Key(KeyCode a, KeyCode b = KeyCode::None) {
  return Input::GetKey(a) || (b != KeyCode::None && Input::GetKey(b));
}
}  // namespace

void DesktopControls::PressPanelKeys(const GameWindow::Pad& pad) {
  // Same order as want and fed_; the three are read by one index.
  const KeyCode keys[] = {KeyCode::W, KeyCode::S,     KeyCode::A,
                          KeyCode::D, KeyCode::Space, KeyCode::LeftShift};
  // Analog values become on or off: steer -0.5 presses A, while 0.3 presses nothing.
  const bool want[] = {Input::GetKey(KeyCode::UpArrow) || pad.gas > 0.3f,
                       Input::GetKey(KeyCode::DownArrow) || pad.brake > 0.3f,
                       Input::GetKey(KeyCode::LeftArrow) || pad.steer < -0.4f,
                       Input::GetKey(KeyCode::RightArrow) || pad.steer > 0.4f,
                       pad.handbrake,
                       Input::GetKey(KeyCode::RightShift) || pad.boost};
  // Only changes are fed, so a W the player holds on the keyboard itself is not released here
  // every frame.
  for (size_t i = 0; i < fed_.size(); ++i)
    if (want[i] != fed_[i]) {
      Input::FeedKey(keys[i], want[i]);
      fed_[i] = want[i];
    }
}

void DesktopControls::BeforeFrame(const GameWindow::Pad& pad) {
  if (!World::TryCurrent()) return;
  bool panel = false;
  for (DriveButton* b : FindObjectsOfType<DriveButton>())
    if (b->key != KeyCode::None) panel = true;
  if (panel) {
    // The panel has taken over; an earlier hold must not zero the car or release the stick later.
    drove_ = walked_ = false;
    PressPanelKeys(pad);
    return;
  }
  // An arrow still held keeps its panel key down, so this repeats until all six are up.
  if (fed_ != std::array<bool, 6>{}) PressPanelKeys(GameWindow::Pad{});  // the panel went away
  const float keySteer = Input::GetAxis("Horizontal");
  // The larger push wins: pad -0.8 against keys 0.5 gives -0.8. A tie goes to the keys.
  const float steer = std::abs(pad.steer) > std::abs(keySteer) ? pad.steer : keySteer;
  const float gas = std::max(Key(KeyCode::W, KeyCode::UpArrow) ? 1.0f : 0.0f, pad.gas);
  const float brake = std::max(Key(KeyCode::S, KeyCode::DownArrow) ? 1.0f : 0.0f, pad.brake);
  const bool handbrake = Key(KeyCode::Space) || pad.handbrake;
  const bool boost = Key(KeyCode::LeftShift, KeyCode::RightShift) || pad.boost;
  // Comparing with exactly 0 works because GameWindow::ReadPads flattens a resting stick to 0.
  const bool held = gas > 0 || brake > 0 || steer != 0 || handbrake || boost;

  if (PlayerPrefs::GetInt("cnt") == 2) Input::FeedAcceleration({keySteer * 0.5f, 0.0f, -0.85f});

  if (Input::GetKeyDown(KeyCode::C))
    if (Camera* cam = Camera::main())
      if (auto* cc = cam->GetComponent<CarCamera>(); cc && cc->isActiveAndEnabled())
        cc->ChangeCamera();

  CarController* car = CarController::ActivePlayerVehicle();
  if (car && car->canControl && !car->externalController) {
    if (held || drove_) {
      car->gasInput = gas;
      car->brakeInput = brake;
      car->steerInput = steer;
      car->handbrakeInput = handbrake ? 1.0f : 0.0f;
      // Boost rests at 1, not 0, so letting go writes 1.
      car->boostInput = boost ? 2.5f : 1.0f;
    }
    drove_ = held;
    return;
  }
  drove_ = false;

  // On foot: WASD pushes the character's on-screen stick.
  auto* user = FindObjectOfType<ThirdPersonUserControl>();
  JoystickControl* stick = user ? user->joystick.get() : nullptr;
  if (!stick)
    if (auto* walk = FindObjectOfType<WalkJoystick>()) stick = walk->stick.get();
  if (!stick) return;
  const Vector2 v{Input::GetAxisRaw("Horizontal"), Input::GetAxisRaw("Vertical")};
  if (v != Vector2(0, 0)) {
    // W and D together give (1, 1), length 1.41, cut to about (0.71, 0.71) so diagonals are no
    // stronger.
    stick->Hold(glm::length(v) > 1 ? glm::normalize(v) : v);
    walked_ = true;
  } else if (walked_) {
    // Sent once, so a finger on the stick is not let go every frame.
    stick->Release();
    walked_ = false;
  }
}

}  // namespace tv
