#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"

#include <algorithm>
#include <cmath>

namespace tv {

void CanvasGroup::Reflect(Reflector<CanvasGroup>& r) {
  r.Property("alpha", &CanvasGroup::alpha, &CanvasGroup::SetAlpha);
  TV_FIELD(r, interactable);
  TV_FIELD(r, blocksRaycasts);
  TV_FIELD(r, ignoreParentGroups);
}

// A fade computed by a division must never leave the whole subtree at NaN.
void CanvasGroup::SetAlpha(float a) { alpha_ = std::isnan(a) ? 0.0f : std::clamp(a, 0.0f, 1.0f); }

namespace {
// Calls f on each enabled group that governs `go`, nearest first; f returns false to stop.
template <class F>
void ForEachGroup(const GameObject* go, F&& f) {
  for (const GameObject* g = go; g; g = g->parentObject()) {
    bool stop = false;
    for (CanvasGroup* cg : g->GetComponents<CanvasGroup>()) {
      if (!cg->enabled()) continue;
      if (!f(cg)) return;
      if (cg->ignoreParentGroups) stop = true;
    }
    if (stop) return;
  }
}
}  // namespace

bool CanvasGroup::GroupsAllowInteraction(const GameObject* go) {
  bool ok = true;
  ForEachGroup(go, [&](CanvasGroup* cg) { return ok = cg->interactable; });
  return ok;
}

bool CanvasGroup::GroupsBlockRaycasts(const GameObject* go) {
  bool ok = true;
  ForEachGroup(go, [&](CanvasGroup* cg) { return ok = cg->blocksRaycasts; });
  return ok;
}

float CanvasGroup::EffectiveAlpha(const GameObject* go) {
  float a = 1.0f;
  ForEachGroup(go, [&](CanvasGroup* cg) {
    a *= cg->alpha();
    return true;
  });
  return a;
}

bool CanvasGroup::IsReachable(const GameObject* go) {
  return go && go->activeInHierarchy() && !go->IsDestroying() && GroupsAllowInteraction(go) &&
         GroupsBlockRaycasts(go);
}

}  // namespace tv
