#pragma once
#include "engine/math/MathTypes.h"
#include "engine/ui/PointerEvents.h"

namespace tv {

class GameObject;

// Touches delivered straight to a named UI object, without a screen-space hit test: what QA
// scripts' tap/press/release and the window back end (after its own hit test) use.
//
// An object a finger can hit is active, under canvas groups that all catch touches, and, when it
// has graphics, has at least one enabled graphic that is a touch target. Events go to the first
// object from the hit one up through its parents that has an enabled handler for them.
struct UIInput {
  enum class TapResult {
    Clicked,          // a button or toggle took the tap
    Missing,          // no object
    Inactive,         // not active in the hierarchy, or being destroyed
    NotTouchable,     // a canvas group lets touches through, or no graphic catches them
    NotInteractable,  // the control or a canvas group over it is not interactable
    NoControl,        // nothing on the object or its parents takes a click
  };
  static const char* Describe(TapResult r);

  // A finger can hit `go` (see above).
  static bool IsTouchable(const GameObject* go);

  // Finger `pointerId` goes down on `go`: pointer-down handlers run, and the selected object
  // becomes the nearest control at or over `go`. False when the object cannot be touched.
  static bool PressObject(GameObject* go, int pointerId = 0, Vector2 position = {0, 0});
  // The finger moves by `delta` while down: begin-drag (first time) and drag handlers run on the
  // object that took the press.
  static bool Drag(GameObject* go, Vector2 delta, int pointerId = 0);
  // The finger lifts: pointer-up handlers run (also when the object has become untouchable, so
  // a held control is always released), end-drag if dragging, and a click when it lifted on the
  // object it went down on.
  static bool Release(GameObject* go, int pointerId = 0);
  // Press and release as one tap; tells why a tap did nothing.
  static TapResult Tap(GameObject* go);

  // Drops every held finger (world teardown does this too).
  static void Reset();
};

}  // namespace tv
