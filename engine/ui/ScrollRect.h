#pragma once
#include "engine/math/MathTypes.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIEvent.h"

namespace tv {

// A scroll view: content moved inside a viewport. Positions are normalised 0..1 per axis
// (0 = left / bottom). Like the engine's own, the change event is raised after every frame in
// which the content moved, whoever moved it.
class ScrollRect : public MonoBehaviour,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
  TV_CLASS(ScrollRect, MonoBehaviour)
 public:
  static void Reflect(Reflector<ScrollRect>& r);

  Ref<RectTransform> content;
  Ref<RectTransform> viewport;  // null: this object's own rectangle
  bool horizontal = true;
  bool vertical = true;
  // A flick glides on after the finger lifts, slowing down, and stops at the ends.
  bool inertia = true;
  float decelerationRate = 0.135f;  // share of the glide's speed left after one second
  // Scene bindings get the position along the scroll axis (vertical when both axes scroll).
  UIEventT<float> onValueChanged;
  // Code listeners get both axes.
  UIEventT<Vector2> onPositionChanged;

  Vector2 normalizedPosition() const;
  void SetNormalizedPosition(const Vector2& p);
  float horizontalNormalizedPosition() const { return normalizedPosition().x; }
  void SetHorizontalNormalizedPosition(float v);
  float verticalNormalizedPosition() const { return normalizedPosition().y; }
  void SetVerticalNormalizedPosition(float v);
  // Content units a second the content glides at (or moves under the finger).
  Vector2 velocity() const { return velocity_; }
  void StopMovement() { velocity_ = {0, 0}; }

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;
  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;

 private:
  Vector3 dragContentStart_{0, 0, 0};
  Vector2 dragPointerStart_{0, 0};
  float Normalized(int axis) const;
  void SetNormalized(int axis, float v);
  void Glide(float dt);
  Vector2 reported_{0, 0};
  bool haveReported_ = false;
  bool dragging_ = false;
  Vector2 velocity_{0, 0};
  Vector3 lastContent_{0, 0, 0};
  bool haveLast_ = false;
};

}  // namespace tv
