#pragma once
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/MathTypes.h"

namespace tv {

// A rectangle in the parent's rectangle, added beside the object's Transform. The Transform's
// local position stays the one source of truth; anchoredPosition is read and written through it.
class RectTransform : public Component {
  TV_CLASS(RectTransform, Component)
 public:
  static void Reflect(Reflector<RectTransform>& r);

  struct Rect {
    float x = 0, y = 0, width = 0, height = 0;  // x, y: lower-left corner relative to the pivot
    Vector2 min() const { return {x, y}; }
    Vector2 max() const { return {x + width, y + height}; }
    Vector2 size() const { return {width, height}; }
    Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  };
  enum class Axis { Horizontal = 0, Vertical = 1 };

  // The pivot's position relative to the anchor reference point in the parent's rectangle.
  Vector2 anchoredPosition() const;
  void SetAnchoredPosition(const Vector2& p);
  Vector3 anchoredPosition3D() const;
  void SetAnchoredPosition3D(const Vector3& p);

  const Vector2& sizeDelta() const { return sizeDelta_; }
  void SetSizeDelta(const Vector2& s);
  // Anchor and pivot changes keep anchoredPosition and sizeDelta, as the engine's setters do.
  // Every change of this rectangle keeps the children's anchoredPositions too: their local
  // positions are measured from this pivot, so they are moved with it.
  const Vector2& anchorMin() const { return anchorMin_; }
  void SetAnchorMin(const Vector2& a);
  const Vector2& anchorMax() const { return anchorMax_; }
  void SetAnchorMax(const Vector2& a);
  const Vector2& pivot() const { return pivot_; }
  void SetPivot(const Vector2& p);

  // Size follows the parent rectangle where the anchors are apart; a root screen canvas is the
  // screen.
  Rect rect() const;
  void SetSizeWithCurrentAnchors(Axis axis, float size);

  // The children whose anchor reference follows this rectangle (a stretched child's children too),
  // with their anchored positions: what to put back after a change the setters do not see, such
  // as a root canvas when the screen changes size.
  using Placement = std::pair<RectTransform*, Vector2>;
  void CollectAnchoredChildren(std::vector<Placement>& out) const;

  // The parent's RectTransform, if it has one.
  RectTransform* parentRect() const;

 private:
  Vector2 AnchorReference() const;
  template <class F>
  void Reshape(F&& change);
  Vector2 sizeDelta_{100, 100};
  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
};

// The RectTransform beside a component's Transform, or null.
RectTransform* RectTransformOf(const Component* c);

}  // namespace tv
