/*
 * Registers the mesh name, root bone and offscreen flag for reflection; no skinning happens here.
 */
#include "engine/render/SkinnedMeshRenderer.h"

#include "engine/core/GameObject.h"

namespace tv {

void SkinnedMeshRenderer::Reflect(Reflector<SkinnedMeshRenderer>& r) {
  TV_FIELD(r, sharedMesh);
  TV_FIELD(r, rootBone);
  TV_FIELD(r, updateWhenOffscreen);
}

}  // namespace tv
