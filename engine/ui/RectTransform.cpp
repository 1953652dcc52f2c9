/*
 * Computes a rectangle from its parent's size, its anchors, pivot and size delta. Anchored
 * positions are not stored: they are the local position minus AnchorReference, which moves
 * whenever the parent's rectangle or this one's anchors or pivot change. The setters therefore go
 * through Reshape, which records the affected anchored positions, makes the change and writes them
 * back as new local positions.
 */
#include "engine/ui/RectTransform.h"

#include <utility>
#include <vector>

#include "engine/core/GameObject.h"

#include "engine/input/Screen.h"
#include "engine/ui/Canvas.h"

namespace tv {

void RectTransform::Reflect(Reflector<RectTransform>& r) {
  // Vectors are exposed per axis: the registry holds simple values only.
  r.Property(
      "anchoredPosition.x", [](RectTransform* t) { return t->anchoredPosition().x; },
      [](RectTransform* t, float v) {
        t->SetAnchoredPosition({v, t->anchoredPosition().y});
      });
  r.Property(
      "anchoredPosition.y", [](RectTransform* t) { return t->anchoredPosition().y; },
      [](RectTransform* t, float v) {
        t->SetAnchoredPosition({t->anchoredPosition().x, v});
      });
  r.Property(
      "sizeDelta.x", [](RectTransform* t) { return t->sizeDelta().x; },
      [](RectTransform* t, float v) {
        t->SetSizeDelta({v, t->sizeDelta().y});
      });
  r.Property(
      "sizeDelta.y", [](RectTransform* t) { return t->sizeDelta().y; },
      [](RectTransform* t, float v) {
        t->SetSizeDelta({t->sizeDelta().x, v});
      });
  r.Property("rect.width", [](RectTransform* t) { return t->rect().width; });
  r.Property("rect.height", [](RectTransform* t) { return t->rect().height; });
}

RectTransform* RectTransformOf(const Component* c) {
  return c && c->gameObject ? c->gameObject->GetComponent<RectTransform>() : nullptr;
}

RectTransform* RectTransform::parentRect() const {
  Transform* p = transform ? transform->parent() : nullptr;
  // Only the direct parent counts: one without a RectTransform gives null even if a grandparent
  // has one.
  return p ? p->gameObject->GetComponent<RectTransform>() : nullptr;
}

RectTransform::Rect RectTransform::rect() const {
  Vector2 size = sizeDelta_;
  // A root canvas outside world space takes the screen's size and ignores its sizeDelta and
  // anchors.
  if (auto* canvas = gameObject->GetComponent<Canvas>();
      canvas && canvas->isRootCanvas() && canvas->renderMode != Canvas::RenderMode::WorldSpace) {
    size = {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
  } else if (RectTransform* p = parentRect()) {
    const Vector2 ps = p->rect().size();
    // A parent 400 wide, anchors 0.25 and 0.75 and a sizeDelta of -20 give 400 * 0.5 - 20 = 180.
    // Equal anchors add nothing.
    size += ps * (anchorMax_ - anchorMin_);
  }
  // The pivot is the origin: a width of 200 with pivot 0.5 starts at x = -100.
  return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

Vector2 RectTransform::AnchorReference() const {
  RectTransform* p = parentRect();
  if (!p) return {0, 0};
  const Rect pr = p->rect();
  // The pivot picks the point between the anchors: 0 and 1 with pivot 0.25 give 0.25, which in a
  // parent spanning -200 to 200 is -200 + 400 * 0.25 = -100.
  const Vector2 a = anchorMin_ + (anchorMax_ - anchorMin_) * pivot_;
  return pr.min() + pr.size() * a;
}

Vector2 RectTransform::anchoredPosition() const {
  const Vector3& lp = transform->localPosition();
  return Vector2(lp.x, lp.y) - AnchorReference();
}

void RectTransform::SetAnchoredPosition(const Vector2& p) {
  const Vector2 ref = AnchorReference();
  const Vector3& lp = transform->localPosition();
  // The local z is carried over; SetAnchoredPosition3D is the variant that replaces it.
  transform->SetLocalPosition({ref.x + p.x, ref.y + p.y, lp.z});
}

Vector3 RectTransform::anchoredPosition3D() const {
  const Vector2 a = anchoredPosition();
  return {a.x, a.y, transform->localPosition().z};
}

void RectTransform::SetAnchoredPosition3D(const Vector3& p) {
  const Vector2 ref = AnchorReference();
  transform->SetLocalPosition({ref.x + p.x, ref.y + p.y, p.z});
}

void RectTransform::CollectAnchoredChildren(std::vector<Placement>& out) const {
  for (const auto& child : gameObject->children()) {
    auto* c = child->GetComponent<RectTransform>();
    if (!c) continue;
    out.emplace_back(c, c->anchoredPosition());
    // With equal anchors the child's size does not follow this rectangle, so its own children's
    // reference points stay put and the walk can stop.
    if (c->anchorMin() != c->anchorMax()) c->CollectAnchoredChildren(out);
  }
}

template <class F>
void RectTransform::Reshape(F&& change) {
  // Both this position and the children's must be read before change() runs, while the old values
  // still define the reference points.
  const Vector2 keep = anchoredPosition();
  std::vector<Placement> children;
  CollectAnchoredChildren(children);
  change();
  SetAnchoredPosition(keep);
  for (auto& [c, a] : children) c->SetAnchoredPosition(a);
}

void RectTransform::SetSizeDelta(const Vector2& s) {
  if (s == sizeDelta_) return;
  Reshape([&] { sizeDelta_ = s; });
}

void RectTransform::SetAnchorMin(const Vector2& a) {
  Reshape([&] { anchorMin_ = a; });
}

void RectTransform::SetAnchorMax(const Vector2& a) {
  Reshape([&] { anchorMax_ = a; });
}

void RectTransform::SetPivot(const Vector2& p) {
  Reshape([&] { pivot_ = p; });
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  const int i = static_cast<int>(axis);
  float parentSize = 0;
  if (RectTransform* p = parentRect()) parentSize = p->rect().size()[i];
  Vector2 s = sizeDelta_;
  // Solves rect()'s size formula for sizeDelta: a wanted 300 in a parent of 400 with anchors 0 and
  // 1 gives 300 - 400 = -100. Without a parent rectangle the wanted size is used as is.
  s[i] = size - parentSize * (anchorMax_[i] - anchorMin_[i]);
  SetSizeDelta(s);
}

}  // namespace tv
