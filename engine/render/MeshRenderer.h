#pragma once
#include "engine/render/Renderer.h"

namespace tv {

// Draws the mesh of the MeshFilter beside it.
class MeshRenderer : public Renderer {
  TV_CLASS(MeshRenderer, Renderer)
 public:
  static void Reflect(Reflector<MeshRenderer>&) {}
  Bounds localBounds() const override;
};

}  // namespace tv
