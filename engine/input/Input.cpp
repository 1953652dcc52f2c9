/*
 * Queues the touch, key and button edges that the Feed calls report, and replays them into one
 * shared state when BeginFrame runs. Apply decides for each queued event whether this frame can
 * still show it; a refused event stays in the queue, with the later ones of the same finger, key
 * or button behind it. The getters read that state, so edges hold still between two BeginFrame
 * calls. Mouse position, acceleration, touch support and axis overrides skip the queue and are
 * written directly.
 */
#include "engine/input/Input.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <set>

#include "engine/core/Statics.h"
#include "engine/io/Debug.h"
#include "engine/time/Time.h"

namespace tv {

namespace {

enum class Ev { TouchDown, TouchMove, TouchUp, TouchCancel, KeyDown, KeyUp, ButtonDown, ButtonUp };
// The kind says whether id is a finger, a key or a button. A position is supplied for touch down,
// move and up; the other kinds carry the default (0, 0), which must not be read as a place.
struct Event {
  Ev kind;
  int id;
  Vector2 pos;
};

struct AxisState {
  float value = 0;
};

struct State {
  std::vector<Touch> touches;
  std::set<int> touchesBegunNow;  // fingers whose Began is this frame's
  std::set<int> keysHeld, keysDown, keysUp;
  std::set<int> buttonsHeld, buttonsDown, buttonsUp;
  Vector2 mouse{0, 0}, mouseAtFrameStart{0, 0}, mouseDelta{0, 0};
  Vector2 scroll{0, 0}, scrollPending{0, 0};
  Vector3 acceleration{0, 0, -1};  // lying flat, screen up
  bool touchSupported = true;
  std::map<std::string, AxisState> axes;
  std::map<std::string, float> axisOverrides;
  std::set<std::string> unknownAxesLogged;
  std::vector<Event> pending;
};

State& S() {
  static State s;
  return s;
}
const bool kReset = (RegisterStaticReset("Input", [] { S() = State{}; }), true);

void Push(Ev kind, int id, Vector2 pos = {0, 0}) {
  (void)kReset;
  S().pending.push_back({kind, id, pos});
}

// The pointer goes into the touches vector, so it is good only until a touch is added or erased.
Touch* FindTouch(int finger) {
  for (auto& t : S().touches)
    if (t.fingerId == finger) return &t;
  return nullptr;
}

bool Held(KeyCode k) { return S().keysHeld.count(static_cast<int>(k)) > 0; }

// Opposite keys cancel to 0, and two keys for the same direction still count as 1.
float RawHorizontal() {
  float v = 0;
  if (Held(KeyCode::RightArrow) || Held(KeyCode::D)) v += 1;
  if (Held(KeyCode::LeftArrow) || Held(KeyCode::A)) v -= 1;
  return v;
}
float RawVertical() {
  float v = 0;
  if (Held(KeyCode::UpArrow) || Held(KeyCode::W)) v += 1;
  if (Held(KeyCode::DownArrow) || Held(KeyCode::S)) v -= 1;
  return v;
}

// Applies one fed edge; false when it has to wait for the next frame.
bool Apply(const Event& e, std::set<int>& keysTouched, std::set<int>& buttonsTouched) {
  State& s = S();
  switch (e.kind) {
    case Ev::TouchDown: {
      // A second down for a finger that is still on the screen is taken as a move, so one finger
      // never has two entries.
      if (Touch* t = FindTouch(e.id);
          t && t->phase != TouchPhase::Ended && t->phase != TouchPhase::Canceled) {
        t->deltaPosition += e.pos - t->position;
        t->position = e.pos;
        if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
        return true;
      }
      if (FindTouch(e.id)) return false;  // the old touch's end is still showing
      Touch t;
      t.fingerId = e.id;
      t.position = e.pos;
      t.phase = TouchPhase::Began;
      s.touches.push_back(t);
      s.touchesBegunNow.insert(e.id);
      return true;
    }
    case Ev::TouchMove: {
      Touch* t = FindTouch(e.id);
      // A move from an unknown finger begins a touch at that position.
      if (!t) return Apply({Ev::TouchDown, e.id, e.pos}, keysTouched, buttonsTouched);
      if (t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) return false;
      // Deltas add up because several moves can arrive for one frame: from x 10 to 14 to 20 gives
      // 4 + 6 = 10. Began is kept through such moves, or the game would miss the start of the
      // touch.
      t->deltaPosition += e.pos - t->position;
      t->position = e.pos;
      if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
      return true;
    }
    case Ev::TouchUp:
    case Ev::TouchCancel: {
      Touch* t = FindTouch(e.id);
      if (!t) return true;  // nothing to end
      // Down and up fed together take two frames: the first shows Began while the up waits, the
      // second shows Ended, and the third drops the touch.
      if (s.touchesBegunNow.count(e.id)) return false;
      if (e.kind == Ev::TouchUp) {
        t->deltaPosition += e.pos - t->position;
        t->position = e.pos;
      }
      t->phase = e.kind == Ev::TouchUp ? TouchPhase::Ended : TouchPhase::Canceled;
      return true;
    }
    case Ev::KeyDown:
      // A release applied in this same pass makes a new press wait, so up then down shows the up
      // edge now and the down edge next frame.
      if (s.keysUp.count(e.id) && keysTouched.count(e.id)) return false;
      // A repeated down for a held key inserts nothing, so it raises no second down edge.
      if (s.keysHeld.insert(e.id).second) s.keysDown.insert(e.id);
      keysTouched.insert(e.id);
      return true;
    case Ev::KeyUp:
      if (s.keysDown.count(e.id)) return false;
      if (s.keysHeld.erase(e.id)) s.keysUp.insert(e.id);
      keysTouched.insert(e.id);
      return true;
    case Ev::ButtonDown:
      if (s.buttonsUp.count(e.id) && buttonsTouched.count(e.id)) return false;
      if (s.buttonsHeld.insert(e.id).second) s.buttonsDown.insert(e.id);
      buttonsTouched.insert(e.id);
      return true;
    case Ev::ButtonUp:
      if (s.buttonsDown.count(e.id)) return false;
      if (s.buttonsHeld.erase(e.id)) s.buttonsUp.insert(e.id);
      buttonsTouched.insert(e.id);
      return true;
  }
  return true;
}

void EaseAxis(const std::string& name, float raw, float dt) {
  constexpr float kRate = 3.0f;
  float& v = S().axes[name].value;
  if (raw != 0 && v != 0 && (raw > 0) != (v > 0)) v = 0;  // snap through zero on a reversal
  const float target = raw;
  if (v < target)
    v = std::min(target, v + kRate * dt);
  else if (v > target)
    v = std::max(target, v - kRate * dt);
}

bool IsTouchEvent(Ev k) {
  return k == Ev::TouchDown || k == Ev::TouchMove || k == Ev::TouchUp || k == Ev::TouchCancel;
}
bool IsKeyEvent(Ev k) { return k == Ev::KeyDown || k == Ev::KeyUp; }

}  // namespace

int Input::touchCount() { return static_cast<int>(S().touches.size()); }

Touch Input::GetTouch(int index) {
  const auto& t = S().touches;
  if (index < 0 || index >= static_cast<int>(t.size())) {
    Debug::LogError(fmt::format("Input.GetTouch({}): only {} touches", index, t.size()));
    return Touch{};
  }
  return t[index];
}

// This is the live list, which the next BeginFrame changes; copy whatever must last longer than
// the frame.
const std::vector<Touch>& Input::touches() { return S().touches; }
bool Input::touchSupported() { return S().touchSupported; }

Vector3 Input::mousePosition() { return {S().mouse.x, S().mouse.y, 0}; }
Vector2 Input::mouseScrollDelta() { return S().scroll; }
bool Input::GetMouseButton(int b) { return S().buttonsHeld.count(b) > 0; }
bool Input::GetMouseButtonDown(int b) { return S().buttonsDown.count(b) > 0; }
bool Input::GetMouseButtonUp(int b) { return S().buttonsUp.count(b) > 0; }

bool Input::GetKey(KeyCode k) { return Held(k); }
bool Input::GetKeyDown(KeyCode k) { return S().keysDown.count(static_cast<int>(k)) > 0; }
bool Input::GetKeyUp(KeyCode k) { return S().keysUp.count(static_cast<int>(k)) > 0; }
bool Input::anyKey() { return !S().keysHeld.empty() || !S().buttonsHeld.empty(); }
bool Input::anyKeyDown() { return !S().keysDown.empty() || !S().buttonsDown.empty(); }

float Input::GetAxisRaw(const std::string& name) {
  State& s = S();
  // An override wins over the built-in names and also makes an otherwise unknown name valid.
  if (auto it = s.axisOverrides.find(name); it != s.axisOverrides.end()) return it->second;
  if (name == "Horizontal") return RawHorizontal();
  if (name == "Vertical") return RawVertical();
  if (name == "Mouse X") return s.mouseDelta.x * 0.1f;
  if (name == "Mouse Y") return s.mouseDelta.y * 0.1f;
  if (name == "Mouse ScrollWheel") return s.scroll.y * 0.1f;
  if (s.unknownAxesLogged.insert(name).second)
    Debug::LogError(fmt::format("Input axis {} is not set up", name));
  return 0.0f;
}

float Input::GetAxis(const std::string& name) {
  State& s = S();
  if (auto it = s.axisOverrides.find(name); it != s.axisOverrides.end()) return it->second;
  // Only these two axes are eased. BeginFrame keeps easing them under an override, so clearing it
  // shows the value the keys have reached by then.
  if (name == "Horizontal" || name == "Vertical") return s.axes[name].value;
  return GetAxisRaw(name);
}

Vector3 Input::acceleration() { return S().acceleration; }

void Input::FeedTouchDown(int f, Vector2 p) { Push(Ev::TouchDown, f, p); }
void Input::FeedTouchMove(int f, Vector2 p) { Push(Ev::TouchMove, f, p); }
void Input::FeedTouchUp(int f, Vector2 p) { Push(Ev::TouchUp, f, p); }
void Input::FeedTouchCancel(int f) { Push(Ev::TouchCancel, f); }
void Input::FeedKey(KeyCode k, bool down) {
  Push(down ? Ev::KeyDown : Ev::KeyUp, static_cast<int>(k));
}
void Input::FeedMouseButton(int b, bool down) { Push(down ? Ev::ButtonDown : Ev::ButtonUp, b); }
void Input::FeedMousePosition(Vector2 p) {
  (void)kReset;
  S().mouse = p;
}
// Scroll steps add up here until BeginFrame publishes the sum for one frame.
void Input::FeedScroll(Vector2 d) { S().scrollPending += d; }
void Input::FeedAcceleration(Vector3 a) {
  (void)kReset;
  S().acceleration = a;
}
void Input::FeedAxis(const std::string& name, float value) { S().axisOverrides[name] = value; }
void Input::ClearAxis(const std::string& name) { S().axisOverrides.erase(name); }
void Input::SetTouchSupported(bool sup) { S().touchSupported = sup; }

// Ageing has to come before the replay: Apply reads the edge sets and touch phases as belonging to
// the new frame, and leftovers from the last one would make it hold events back.
void Input::BeginFrame() {
  State& s = S();
  // Age what the last frame showed.
  std::erase_if(s.touches, [](const Touch& t) {
    return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
  });
  for (auto& t : s.touches) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {0, 0};
  }
  s.touchesBegunNow.clear();
  s.keysDown.clear();
  s.keysUp.clear();
  s.buttonsDown.clear();
  s.buttonsUp.clear();
  // The delta spans two BeginFrame calls: from x 100 to x 130 it is 30, which the "Mouse X" axis
  // reports as 3. The start position may only be moved on after this subtraction.
  s.mouseDelta = s.mouse - s.mouseAtFrameStart;
  s.mouseAtFrameStart = s.mouse;
  s.scroll = s.scrollPending;
  s.scrollPending = {0, 0};

  // Apply what was fed since; an input that must wait keeps its later events waiting too.
  std::vector<Event> carry;
  // Each device has its own waiting set because the ids overlap: finger 0 waiting must not hold
  // back button 0.
  std::set<int> waitingFingers, waitingKeys, waitingButtons, keysTouched, buttonsTouched;
  for (const Event& e : s.pending) {
    std::set<int>& waiting = IsTouchEvent(e.kind) ? waitingFingers
                             : IsKeyEvent(e.kind) ? waitingKeys
                                                  : waitingButtons;
    // The waiting check comes first, so Apply never sees an event whose predecessor was refused.
    // Down, up, down on one key therefore spreads over three frames in the order it was fed.
    if (waiting.count(e.id) || !Apply(e, keysTouched, buttonsTouched)) {
      waiting.insert(e.id);
      carry.push_back(e);
    }
  }
  s.pending = std::move(carry);

  const float dt = Time::unscaledDeltaTime;
  // Easing follows the replay, so a key pressed for this frame already moves its axis.
  EaseAxis("Horizontal", RawHorizontal(), dt);
  EaseAxis("Vertical", RawVertical(), dt);
}

// Queued events and axis overrides go too, and touch support returns to true.
void Input::Reset() { S() = State{}; }

}  // namespace tv
