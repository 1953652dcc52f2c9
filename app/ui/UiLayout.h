#pragma once
#include <functional>
#include <vector>

#include "engine/math/MathTypes.h"
#include "engine/ui/Text.h"

namespace tv {

class World;
class GameObject;
class Canvas;

// Where every UI object of the loaded scenes' screen canvases lies on the screen, in drawing
// order: canvases by sorting order (then load order), each depth first. The drawing and the
// window's touches read the same layout, so a finger hits what the player sees.
//
// A root canvas is the screen. Canvases scale with the screen's height against a 720-pixel
// reference (the scenes are laid out for 1280 x 720), times the canvas's own scale factor: one
// canvas unit is that many pixels, so the canvas is the screen size divided by it. Rectangles
// follow the engine's RectTransform rules (size from anchors and sizeDelta, the pivot at the local
// position), with local scale; rotation is not drawn. World-space canvases are not laid out.
struct UiBox {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // screen pixels, from the lower left
  bool Contains(Vector2 p) const { return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1; }
  bool Empty() const { return x1 <= x0 || y1 <= y0; }
  UiBox Intersect(const UiBox& o) const;
};

struct UiItem {
  GameObject* go = nullptr;
  UiBox box;        // the object's rectangle
  UiBox clip;       // what masks and scroll viewports above it let through
  float scale = 1;  // pixels per canvas unit (vertical), for font sizes
  Canvas* canvas = nullptr;
};

// Where a text's picture of `width` x `height` pixels goes in its box, by the text's alignment. A
// right-to-left paragraph reads from the right, so its left and right alignments swap (centre
// stays): the screens' alignments were chosen for left-to-right words.
UiBox PlaceText(const UiBox& box, TextAnchor alignment, float width, float height,
                bool rightToLeft);

class UiLayout {
 public:
  static constexpr float kReferenceHeight = 720.0f;
  // Lays out the active objects under enabled screen canvases.
  void Build(World& world, int width, int height);
  const std::vector<UiItem>& items() const { return items_; }
  // The top-most item under `p` whose object catches touches there (a touch target graphic);
  // null when the finger is on the 3D view.
  GameObject* HitTest(Vector2 p) const;
  // Pixels per canvas unit at an object laid out last time (1 when it was not).
  float ScaleOf(const GameObject* go) const;

 private:
  std::vector<UiItem> items_;
};

}  // namespace tv
