#pragma once
#include "engine/core/Ref.h"
#include "engine/math/MathTypes.h"

namespace tv {

class GameObject;

// What a finger or mouse did, as handed to a control's pointer handlers.
struct PointerEventData {
  int pointerId = 0;
  int button = 0;  // 0 left / primary finger
  Vector2 position{0, 0};
  Vector2 delta{0, 0};
  Vector2 pressPosition{0, 0};
  int clickCount = 0;
  Ref<GameObject> pointerPress;  // the object that took the press
  Ref<GameObject> pointerDrag;   // the object that takes the drag
  bool dragging = false;
  bool used = false;
  void Use() { used = true; }
};

// Pointer handlers a component implements beside its component base. An event goes to the first
// object, from the touched one up through its parents, that has a handler for it.
struct IPointerDownHandler {
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& e) = 0;
};
struct IPointerUpHandler {
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& e) = 0;
};
struct IPointerClickHandler {
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& e) = 0;
};
struct IBeginDragHandler {
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& e) = 0;
};
struct IDragHandler {
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData& e) = 0;
};
struct IEndDragHandler {
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& e) = 0;
};

}  // namespace tv
