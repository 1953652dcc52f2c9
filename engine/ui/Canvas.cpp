/*
 * Finds the root of a canvas tree by walking up the parents, and resizes the screen while keeping
 * the children of root screen canvases at their anchored positions.
 */
#include "engine/ui/Canvas.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

namespace tv {

void Canvas::Reflect(Reflector<Canvas>& r) {
  TV_FIELD(r, renderMode);
  TV_FIELD(r, sortingOrder);
  TV_FIELD(r, scaleFactor);
  TV_FIELD(r, worldCamera);
  r.Property("isRootCanvas", &Canvas::isRootCanvas);
}

void Canvas::SetScreenSize(int width, int height) {
  std::vector<RectTransform::Placement> keep;
  if (World* world = World::TryCurrent())
    world->ForEachObject(true, [&](GameObject* g) {
      auto* c = g->GetComponent<Canvas>();
      auto* rt = g->GetComponent<RectTransform>();
      // Nested and world-space canvases are left out, as they are not sized by the screen.
      if (c && rt && c->renderMode != RenderMode::WorldSpace && c->isRootCanvas())
        rt->CollectAnchoredChildren(keep);
      return true;
    });
  // The positions must be collected before this call and put back after it, so that they date from
  // the old size.
  Screen::SetResolution(width, height);
  for (auto& [rt, a] : keep) rt->SetAnchoredPosition(a);
}

bool Canvas::isRootCanvas() const {
  for (GameObject* g = gameObject->parentObject(); g; g = g->parentObject())
    if (g->GetComponent<Canvas>()) return false;
  return true;
}

Canvas* Canvas::rootCanvas() {
  // Starting from this canvas means the result is never null.
  Canvas* top = this;
  for (GameObject* g = gameObject->parentObject(); g; g = g->parentObject())
    if (auto* c = g->GetComponent<Canvas>()) top = c;
  return top;
}

}  // namespace tv
