/*
 * Prefers the box of a MeshFilter on the same object, falling back to the stored one.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"

#include "engine/render/MeshFilter.h"

namespace tv {

Bounds MeshRenderer::localBounds() const {
  if (auto* mf = gameObject->GetComponent<MeshFilter>()) return mf->meshBounds;
  return localBounds_;
}

}  // namespace tv
