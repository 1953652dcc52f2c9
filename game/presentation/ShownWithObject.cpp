#include "game/presentation/ShownWithObject.h"

#include "engine/core/GameObject.h"
#include "engine/io/Debug.h"

namespace tv {

void ShownWithObject::Reflect(Reflector<ShownWithObject>& r) {
  TV_FIELD(r, source);
  TV_FIELD(r, coveredBy);
  TV_FIELD(r, targets);
}

void ShownWithObject::Start() {
  // Without a source the targets stay as the scene has them rather than vanish for good.
  if (!source) Debug::LogWarning("ShownWithObject on " + gameObject->name() + ": no source set");
  Apply();
}

void ShownWithObject::LateUpdate() { Apply(); }

void ShownWithObject::Apply() {
  GameObject* src = source.get();
  if (!src) return;
  bool shown = src->activeInHierarchy();
  for (const auto& c : coveredBy)
    if (c && c->activeInHierarchy()) shown = false;
  for (const auto& t : targets)
    if (GameObject* go = t.get(); go && go != gameObject && go->activeSelf() != shown)
      go->SetActive(shown);
}

}  // namespace tv
