#pragma once
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace tv {

// A value in a range set by dragging. The value always lies in the range; onValueChanged is
// raised, with the new value, only when the value really changes.
class Slider : public Selectable,
               public IPointerDownHandler,
               public IBeginDragHandler,
               public IDragHandler {
  TV_CLASS(Slider, Selectable)
 public:
  static void Reflect(Reflector<Slider>& r);
  enum class Direction { LeftToRight = 0, RightToLeft, BottomToTop, TopToBottom };

  UIEventT<float> onValueChanged;
  Direction direction = Direction::LeftToRight;

  float value() const { return value_; }
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  float minValue() const { return min_; }
  void SetMinValue(float v);
  float maxValue() const { return max_; }
  void SetMaxValue(float v);
  bool wholeNumbers() const { return whole_; }
  void SetWholeNumbers(bool w);
  float normalizedValue() const;
  void SetNormalizedValue(float t);

  void OnPointerDown(PointerEventData& e) override;
  void OnBeginDrag(PointerEventData& e) override;
  // Keeps the handle under the finger: the value is where the drag started plus the finger's
  // whole travel along the slider's direction, over its rectangle's length.
  void OnDrag(PointerEventData& e) override;

 private:
  float Constrain(float v) const;
  void Set(float v, bool notify);
  float value_ = 0.0f;
  float min_ = 0.0f;
  float max_ = 1.0f;
  bool whole_ = false;
  // Measured from the start of the drag, not step by step: small steps of a whole-number slider
  // would each round away, and a finger past the end would drift off the handle.
  bool dragging_ = false;
  float dragStart_ = 0.0f;  // normalised value when the drag began
  Vector2 dragOrigin_{0, 0};
};

}  // namespace tv
