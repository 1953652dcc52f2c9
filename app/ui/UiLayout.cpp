/*
 * Flattens the canvases' object trees into a list of screen rectangles and finds the object under
 * a point. Build gathers the root canvases, sorts them and starts Walk on each, which hands a Node
 * of pixel position, scale, size and clip from parent to child. Parents come before children and
 * lower canvases before higher ones, so drawing reads the list forwards and HitTest backwards. The
 * items hold plain pointers and describe the world as it was at the last Build.
 */
#include "app/ui/UiLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UIInput.h"

namespace tv {

// Boxes that do not meet give x1 < x0 or y1 < y0, which Empty reports and Contains never matches.
UiBox UiBox::Intersect(const UiBox& o) const {
  return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
}

// Relies on TextAnchor counting in rows of three, left to right from the top: 5 gives column 2,
// row 1, the middle right, and column 0 for a right-to-left text. The corner is rounded before the
// size is added, so the picture keeps its exact size and starts on a whole pixel.
UiBox PlaceText(const UiBox& box, TextAnchor alignment, float width, float height,
                bool rightToLeft) {
  const int a = static_cast<int>(alignment);
  int col = a % 3;
  const int row = a / 3;
  if (rightToLeft) col = 2 - col;
  const float x = col == 0 ? box.x0 : col == 1 ? (box.x0 + box.x1 - width) / 2 : box.x1 - width;
  const float y = row == 0 ? box.y1 - height : row == 1 ? (box.y0 + box.y1 - height) / 2 : box.y0;
  return {std::round(x), std::round(y), std::round(x) + width, std::round(y) + height};
}

namespace {

struct Node {
  Vector2 pivot;  // screen pixels
  Vector2 unit;   // pixels per local unit
  Vector2 size;   // canvas units
  Vector2 pivotFrac;
  UiBox clip;
};

void Walk(GameObject* go, const Node& parent, Canvas* canvas, float scale,
          std::vector<UiItem>& out) {
  for (const auto& child : go->children()) {
    GameObject* c = child.get();
    // Leaving here skips the whole subtree, not just this object.
    if (!c->activeSelf() || c->IsDestroying()) continue;
    if (Canvas* nested = c->GetComponent<Canvas>(); nested && !nested->enabled()) continue;
    Node n = parent;
    const Vector3 lp = c->transform()->localPosition();
    const Vector3 ls = c->transform()->localScale();
    Vector2 local(lp.x, lp.y);
    n.unit = Vector2(parent.unit.x * ls.x, parent.unit.y * ls.y);
    if (RectTransform* rt = c->GetComponent<RectTransform>()) {
      // Anchors 0.25 to 0.75 in a parent 1280 wide with a sizeDelta of -40 give 640 - 40 = 600.
      n.size = rt->sizeDelta() + parent.size * (rt->anchorMax() - rt->anchorMin());
      n.pivotFrac = rt->pivot();
      // The anchored position against this layout's parent rectangle: the engine's own local
      // position is measured against an unscaled screen.
      const Vector2 parentMin = -parent.pivotFrac * parent.size;
      const Vector2 a = rt->anchorMin() + (rt->anchorMax() - rt->anchorMin()) * rt->pivot();
      local = parentMin + parent.size * a + rt->anchoredPosition();
    } else {
      // Without a RectTransform the object is a point, and anchored children measure against a
      // parent of no size.
      n.size = {0, 0};
      n.pivotFrac = {0.5f, 0.5f};
    }
    // Uses the parent's unit, not n.unit: an object's own scale grows it around its pivot without
    // moving it.
    n.pivot = parent.pivot + Vector2(local.x * parent.unit.x, local.y * parent.unit.y);
    UiItem item;
    item.go = c;
    item.box = {n.pivot.x - n.pivotFrac.x * n.size.x * n.unit.x,
                n.pivot.y - n.pivotFrac.y * n.size.y * n.unit.y,
                n.pivot.x + (1 - n.pivotFrac.x) * n.size.x * n.unit.x,
                n.pivot.y + (1 - n.pivotFrac.y) * n.size.y * n.unit.y};
    // A negative scale mirrors the corners; Contains and Intersect need them in order.
    if (item.box.x1 < item.box.x0) std::swap(item.box.x0, item.box.x1);
    if (item.box.y1 < item.box.y0) std::swap(item.box.y0, item.box.y1);
    // An object's own mask does not clip it, only its children, through n.clip below.
    item.clip = parent.clip;
    item.scale = std::abs(n.unit.y);
    item.canvas = canvas;
    out.push_back(item);
    // Masks and scroll viewports clip what lies under them.
    const auto* mask = c->GetComponent<Mask>();
    const auto* mask2d = c->GetComponent<RectMask2D>();
    bool clips = (mask && mask->enabled()) || (mask2d && mask2d->enabled());
    if (const auto* sr = c->GetComponent<ScrollRect>(); sr && sr->enabled() && !sr->viewport)
      clips = true;
    if (clips) n.clip = n.clip.Intersect(item.box);
    Walk(c, n, canvas, scale, out);
  }
}

}  // namespace

void UiLayout::Build(World& world, int width, int height) {
  items_.clear();
  struct Root {
    Canvas* canvas;
    int order;
    size_t seq;
  };
  std::vector<Root> roots;
  for (Scene* s : world.LoadedScenes())
    for (const auto& r : s->roots()) {
      // Root canvases are usually scene roots, but a canvas may sit under a plain object.
      std::vector<GameObject*> stack{r.get()};
      while (!stack.empty()) {
        GameObject* go = stack.back();
        stack.pop_back();
        if (!go->activeSelf() || go->IsDestroying()) continue;
        // The search stops at any canvas, even a disabled one. Canvases nested in it are met by
        // Walk and drawn in its order, not sorted as roots.
        if (Canvas* c = go->GetComponent<Canvas>()) {
          if (c->enabled() && c->renderMode != Canvas::RenderMode::WorldSpace)
            roots.push_back({c, c->sortingOrder, roots.size()});
          continue;
        }
        // Pushed in reverse so that the first child is popped first.
        for (auto it = go->children().rbegin(); it != go->children().rend(); ++it)
          stack.push_back(it->get());
      }
    }
  // Stable, so canvases of equal order keep the order they were found in.
  std::stable_sort(roots.begin(), roots.end(),
                   [](const Root& a, const Root& b) { return a.order < b.order; });
  for (const Root& r : roots) {
    // The scenes' canvases are laid out for a 1280 x 720 landscape screen and scale with the
    // screen's height, as a canvas scaler matching the height does; a canvas's own scale factor
    // multiplies that.
    const float scale = (r.canvas->scaleFactor > 0.01f ? r.canvas->scaleFactor : 1.0f) *
                        static_cast<float>(height) / kReferenceHeight;
    // At 1920 x 1080 with factor 1 the scale is 1.5 and the canvas 1280 x 720 units; factor 2
    // gives 3 and 640 x 360.
    Node n;
    n.unit = {scale, scale};
    n.size = {width / scale, height / scale};
    n.pivotFrac = {0.5f, 0.5f};
    if (auto* rt = r.canvas->gameObject->GetComponent<RectTransform>()) n.pivotFrac = rt->pivot();
    n.pivot = {n.pivotFrac.x * width, n.pivotFrac.y * height};
    n.clip = {0, 0, static_cast<float>(width), static_cast<float>(height)};
    UiItem item;
    item.go = r.canvas->gameObject;
    item.box = n.clip;
    item.clip = n.clip;
    item.scale = scale;
    item.canvas = r.canvas;
    items_.push_back(item);
    Walk(r.canvas->gameObject, n, r.canvas, scale, items_);
  }
}

float UiLayout::ScaleOf(const GameObject* go) const {
  for (const UiItem& it : items_)
    if (it.go == go) return it.scale;
  return 1.0f;
}

GameObject* UiLayout::HitTest(Vector2 p) const {
  // From the end, so what was drawn last is tried first. An object without an enabled raycast
  // graphic lets the search go on to those beneath it.
  for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
    if (!it->box.Contains(p) || !it->clip.Contains(p)) continue;
    bool target = false;
    for (Graphic* g : it->go->GetComponents<Graphic>())
      if (g->enabled() && g->raycastTarget) target = true;
    if (!target) continue;
    // A canvas group that lets touches through is not hit: what lies below is.
    if (!UIInput::IsTouchable(it->go)) continue;
    return it->go;
  }
  return nullptr;
}

}  // namespace tv
