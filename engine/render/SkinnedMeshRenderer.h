#pragma once
#include <string>

#include "engine/render/Renderer.h"

namespace tv {

// A mesh bent by bones (characters); its box is set with the mesh, not taken from a filter.
class SkinnedMeshRenderer : public Renderer {
  TV_CLASS(SkinnedMeshRenderer, Renderer)
 public:
  static void Reflect(Reflector<SkinnedMeshRenderer>& r);

  std::string sharedMesh;
  Ref<Transform> rootBone;
  bool updateWhenOffscreen = false;
};

}  // namespace tv
