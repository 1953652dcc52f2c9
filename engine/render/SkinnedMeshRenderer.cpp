#include "engine/render/SkinnedMeshRenderer.h"

#include "engine/core/GameObject.h"

namespace tv {

void SkinnedMeshRenderer::Reflect(Reflector<SkinnedMeshRenderer>& r) {
  r.Field("sharedMesh", &SkinnedMeshRenderer::sharedMesh);
  r.Field("rootBone", &SkinnedMeshRenderer::rootBone);
  r.Field("updateWhenOffscreen", &SkinnedMeshRenderer::updateWhenOffscreen);
}

}  // namespace tv
