#pragma once
#include "engine/render/Renderer.h"

namespace tv {

// Draws the particles of the ParticleSystem beside it.
class ParticleSystemRenderer : public Renderer {
  TV_CLASS(ParticleSystemRenderer, Renderer)
 public:
  static void Reflect(Reflector<ParticleSystemRenderer>&) {}
};

}  // namespace tv
