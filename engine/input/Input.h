#pragma once
#include <string>
#include <vector>

#include "engine/input/KeyCode.h"
#include "engine/math/MathTypes.h"

namespace tv {

enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

struct Touch {
  int fingerId = 0;
  Vector2 position{0, 0};
  Vector2 deltaPosition{0, 0};  // movement since the previous frame
  int tapCount = 1;
  TouchPhase phase = TouchPhase::Began;
};

// The player's input devices as the game reads them during a frame.
//
// Back ends and tests feed events with Feed...; a fed edge (a touch beginning or ending, a key or
// button going down or up) becomes visible at the next BeginFrame, which the world calls at the
// start of every frame, right after the clocks. BeginFrame first ages the previous frame's state
// (Began/Moved -> Stationary, Ended/Canceled touches dropped, key and button edges cleared), then
// applies what was fed since. A finger or key that goes down and up between two frames shows its
// down edge this frame and its up edge the next, so a quick tap is never lost. The acceleration
// and the mouse position are plain current values and change at once.
struct Input {
  // Touches, in the order the fingers went down.
  static int touchCount();
  static Touch GetTouch(int index);  // out of range: one logged error and a default touch
  static const std::vector<Touch>& touches();
  static bool touchSupported();

  static Vector3 mousePosition();
  static Vector2 mouseScrollDelta();
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);

  static bool GetKey(KeyCode key);
  static bool GetKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  static bool anyKey();
  static bool anyKeyDown();

  // "Horizontal" (arrows, A/D), "Vertical" (arrows, W/S), "Mouse X", "Mouse Y",
  // "Mouse ScrollWheel". GetAxis eases towards the keys at 3 units/s and snaps through 0 on a
  // reversal; GetAxisRaw is -1, 0 or 1. An unknown name: one logged error and 0.
  static float GetAxis(const std::string& name);
  static float GetAxisRaw(const std::string& name);

  // Device acceleration in g (x right, y up, z out of the screen).
  static Vector3 acceleration();

  // -- feeding, for back ends and tests --
  static void FeedTouchDown(int fingerId, Vector2 position);
  static void FeedTouchMove(int fingerId, Vector2 position);
  static void FeedTouchUp(int fingerId, Vector2 position);
  static void FeedTouchCancel(int fingerId);
  static void FeedKey(KeyCode key, bool down);
  static void FeedMouseButton(int button, bool down);
  static void FeedMousePosition(Vector2 position);
  static void FeedScroll(Vector2 delta);
  static void FeedAcceleration(Vector3 a);
  // Holds an axis at a value (a virtual joystick, a test) until cleared.
  static void FeedAxis(const std::string& name, float value);
  static void ClearAxis(const std::string& name);
  static void SetTouchSupported(bool s);

  // Start of a frame: see above. Uses Time::unscaledDeltaTime for the axis easing.
  static void BeginFrame();
  // Forgets every device state (world teardown does this).
  static void Reset();
};

}  // namespace tv
