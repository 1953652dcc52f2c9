/*
 * Holds a number within a range and changes it by dragging. Every setter ends in Set, which
 * constrains the value, stores it and raises the event if asked to and the value changed. Changing
 * the range or rounding runs the current value through Set again. A drag records its starting
 * value and point, and each move computes the value afresh from them.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/ui/RectTransform.h"

namespace tv {

void Slider::Reflect(Reflector<Slider>& r) {
  r.Property("value", &Slider::value, &Slider::SetValue);
  r.Property("minValue", &Slider::minValue, &Slider::SetMinValue);
  r.Property("maxValue", &Slider::maxValue, &Slider::SetMaxValue);
  r.Property("wholeNumbers", &Slider::wholeNumbers, &Slider::SetWholeNumbers);
  r.Property("normalizedValue", &Slider::normalizedValue, &Slider::SetNormalizedValue);
  TV_FIELD(r, direction);
  TV_FIELD(r, onValueChanged);  // the scene file binds changes
  TV_OP(r, SetValueWithoutNotify);
}

float Slider::Constrain(float v) const {
  // NaN would pass through std::clamp, and since it equals nothing, Set would take it for a change
  // each time.
  if (std::isnan(v)) v = min_;
  // A range given the wrong way round still holds the value between its two ends.
  const float lo = std::min(min_, max_), hi = std::max(min_, max_);
  v = std::clamp(v, lo, hi);
  if (whole_) v = Mathf::Round(v);
  return v;
}

void Slider::Set(float v, bool notify) {
  const float nv = Constrain(v);
  if (nv == value_) return;
  value_ = nv;
  if (notify) onValueChanged.Invoke(value_);
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

void Slider::SetMinValue(float v) {
  if (v == min_) return;
  min_ = v;
  Set(value_, true);
}

void Slider::SetMaxValue(float v) {
  if (v == max_) return;
  max_ = v;
  Set(value_, true);
}

void Slider::SetWholeNumbers(bool w) {
  if (w == whole_) return;
  whole_ = w;
  Set(value_, true);
}

float Slider::normalizedValue() const {
  // A range of no width has no proportion to report, so it reads 0.
  if (min_ == max_) return 0.0f;
  return Mathf::InverseLerp(min_, max_, value_);
}

void Slider::SetNormalizedValue(float t) { SetValue(Mathf::Lerp(min_, max_, t)); }

// Forgets any earlier drag, so a drag arriving without its beginning starts from the current
// value.
void Slider::OnPointerDown(PointerEventData&) { dragging_ = false; }

void Slider::OnBeginDrag(PointerEventData& e) {
  dragging_ = true;
  dragStart_ = normalizedValue();
  dragOrigin_ = e.position - e.delta;  // where the finger was before this first move
}

void Slider::OnDrag(PointerEventData& e) {
  if (!IsActive() || !IsInteractable() || e.button != 0) return;
  const RectTransform* rt = RectTransformOf(this);
  const bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
  const bool reverse = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
  float length = rt ? (vertical ? rt->rect().height : rt->rect().width) : 0.0f;
  // Also covers a missing rectangle, and keeps the division below from meeting zero.
  if (length <= 0.0f) return;
  if (!dragging_) OnBeginDrag(e);  // a drag handed over without its beginning
  const Vector2 travel = e.position - dragOrigin_;
  float d = (vertical ? travel.y : travel.x) / length;
  if (reverse) d = -d;
  // On a slider 200 long with range 0 to 10, moving 50 from value 4 gives 0.4 + 0.25 = 0.65, so
  // 6.5.
  SetNormalizedValue(std::clamp(dragStart_ + d, 0.0f, 1.0f));
}

}  // namespace tv
