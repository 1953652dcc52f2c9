#include "engine/ui/Canvas.h"

#include "engine/core/GameObject.h"

#include "engine/render/Camera.h"

namespace tv {

void Canvas::Reflect(Reflector<Canvas>& r) {
  TV_FIELD(r, renderMode);
  TV_FIELD(r, sortingOrder);
  TV_FIELD(r, scaleFactor);
  TV_FIELD(r, worldCamera);
  r.Property("isRootCanvas", &Canvas::isRootCanvas);
}

bool Canvas::isRootCanvas() const {
  for (GameObject* g = gameObject->parentObject(); g; g = g->parentObject())
    if (g->GetComponent<Canvas>()) return false;
  return true;
}

Canvas* Canvas::rootCanvas() {
  Canvas* top = this;
  for (GameObject* g = gameObject->parentObject(); g; g = g->parentObject())
    if (auto* c = g->GetComponent<Canvas>()) top = c;
  return top;
}

}  // namespace tv
