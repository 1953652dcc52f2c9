#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/time/Time.h"

namespace tv {

void ScrollRect::Reflect(Reflector<ScrollRect>& r) {
  TV_FIELD(r, onValueChanged);
  TV_FIELD(r, content);
  TV_FIELD(r, viewport);
  TV_FIELD(r, horizontal);
  TV_FIELD(r, vertical);
  TV_FIELD(r, inertia);
  TV_FIELD(r, decelerationRate);
  r.Property("velocity", &ScrollRect::velocity);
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

void ScrollRect::OnDisable() {
  dragging_ = false;
  velocity_ = {0, 0};
  haveLast_ = false;
}

// Under the finger the velocity follows the content's recent movement (so a finger held still
// before it lifts leaves nothing to glide); after it lifts the content glides on, slowing down.
// Menus scroll while the game is paused, so this runs on real time.
void ScrollRect::Glide(float dt) {
  RectTransform* c = content.get();
  if (!c || dt <= 0) return;
  Vector3 lp = c->transform->localPosition();
  if (dragging_) {
    if (haveLast_) {
      const Vector2 now{(lp.x - lastContent_.x) / dt, (lp.y - lastContent_.y) / dt};
      velocity_ += (now - velocity_) * std::min(1.0f, dt * 10.0f);
    }
  } else if (inertia && velocity_ != Vector2(0, 0)) {
    velocity_ *= std::pow(std::clamp(decelerationRate, 0.0f, 1.0f), dt);
    if (!horizontal) velocity_.x = 0;
    if (!vertical) velocity_.y = 0;
    if (glm::length(velocity_) < 1.0f) {
      velocity_ = {0, 0};
    } else {
      lp.x += velocity_.x * dt;
      lp.y += velocity_.y * dt;
      c->transform->SetLocalPosition(lp);
      // An end stops the glide on that axis.
      for (int axis = 0; axis < 2; ++axis) {
        const float before = c->transform->localPosition()[axis];
        SetNormalized(axis, Normalized(axis));
        if (std::fabs(c->transform->localPosition()[axis] - before) > 1e-4f) velocity_[axis] = 0;
      }
    }
  } else {
    velocity_ = {0, 0};
  }
  lastContent_ = c->transform->localPosition();
  haveLast_ = true;
}

void ScrollRect::LateUpdate() {
  Glide(Time::unscaledDeltaTime);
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
  // The finger catches a gliding content where it is.
  dragging_ = true;
  velocity_ = {0, 0};
  lastContent_ = dragContentStart_;
  haveLast_ = true;
}
void ScrollRect::OnEndDrag(PointerEventData&) {
  dragging_ = false;
  if (!inertia) velocity_ = {0, 0};
}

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
