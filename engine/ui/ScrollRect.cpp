#include "engine/ui/ScrollRect.h"

#include "engine/core/GameObject.h"

#include <algorithm>

namespace tv {

void ScrollRect::Reflect(Reflector<ScrollRect>& r) {
  TV_FIELD(r, onValueChanged);
  TV_FIELD(r, content);
  TV_FIELD(r, viewport);
  TV_FIELD(r, horizontal);
  TV_FIELD(r, vertical);
  r.Property("horizontalNormalizedPosition", &ScrollRect::horizontalNormalizedPosition,
             &ScrollRect::SetHorizontalNormalizedPosition);
  r.Property("verticalNormalizedPosition", &ScrollRect::verticalNormalizedPosition,
             &ScrollRect::SetVerticalNormalizedPosition);
  TV_OP(r, StopMovement);
}

namespace {
struct Span {
  float min, size;
};
// The content's extent along an axis in the viewport's frame; the content is the viewport's child.
Span ContentSpan(const RectTransform* c, int axis) {
  const auto r = c->rect();
  return {c->transform->localPosition()[axis] + r.min()[axis], r.size()[axis]};
}
}  // namespace

float ScrollRect::Normalized(int axis) const {
  RectTransform* c = content.get();
  const RectTransform* v = viewport ? viewport.get() : RectTransformOf(this);
  if (!c || !v) return 0.0f;
  const Span cs = ContentSpan(c, axis);
  const auto vr = v->rect();
  const float viewMin = vr.min()[axis], viewSize = vr.size()[axis];
  if (cs.size <= viewSize) return viewMin > cs.min ? 1.0f : 0.0f;
  return (viewMin - cs.min) / (cs.size - viewSize);
}

void ScrollRect::SetNormalized(int axis, float n) {
  RectTransform* c = content.get();
  const RectTransform* v = viewport ? viewport.get() : RectTransformOf(this);
  if (!c || !v) return;
  const Span cs = ContentSpan(c, axis);
  const auto vr = v->rect();
  const float viewMin = vr.min()[axis], viewSize = vr.size()[axis];
  const float hidden = std::max(0.0f, cs.size - viewSize);
  const float wantMin = viewMin - std::clamp(n, 0.0f, 1.0f) * hidden;
  Vector3 lp = c->transform->localPosition();
  lp[axis] += wantMin - cs.min;
  c->transform->SetLocalPosition(lp);
}

Vector2 ScrollRect::normalizedPosition() const { return {Normalized(0), Normalized(1)}; }

void ScrollRect::SetNormalizedPosition(const Vector2& p) {
  SetNormalized(0, p.x);
  SetNormalized(1, p.y);
}
void ScrollRect::SetHorizontalNormalizedPosition(float v) { SetNormalized(0, v); }
void ScrollRect::SetVerticalNormalizedPosition(float v) { SetNormalized(1, v); }

void ScrollRect::OnEnable() {
  reported_ = normalizedPosition();
  haveReported_ = true;
}

void ScrollRect::LateUpdate() {
  const Vector2 now = normalizedPosition();
  if (haveReported_ && now == reported_) return;
  reported_ = now;
  haveReported_ = true;
  onValueChanged.Invoke(vertical ? now.y : now.x);
  onPositionChanged.Invoke(now);
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
  RectTransform* c = content.get();
  if (!c) return;
  dragContentStart_ = c->transform->localPosition();
  dragPointerStart_ = e.position - e.delta;  // where the finger was when the drag began
}
void ScrollRect::OnEndDrag(PointerEventData&) {}

void ScrollRect::OnDrag(PointerEventData& e) {
  RectTransform* c = content.get();
  if (!c || e.button != 0 || !isActiveAndEnabled()) return;
  // The content keeps under the finger: its start plus the finger's whole travel, so a drag past
  // the end and back lands where it began.
  const Vector2 travel = e.position - dragPointerStart_;
  Vector3 lp = c->transform->localPosition();
  if (horizontal) lp.x = dragContentStart_.x + travel.x;
  if (vertical) lp.y = dragContentStart_.y + travel.y;
  c->transform->SetLocalPosition(lp);
  // Dragging never leaves the content outside the window.
  if (horizontal) SetNormalized(0, Normalized(0));
  if (vertical) SetNormalized(1, Normalized(1));
}

}  // namespace tv
