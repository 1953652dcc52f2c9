#include "engine/render/SpriteRenderer.h"

namespace tv {

void SpriteRenderer::Reflect(Reflector<SpriteRenderer>& r) {
  r.Field("sprite", &SpriteRenderer::sprite);
  r.Field("color", &SpriteRenderer::color);
  r.Field("flipX", &SpriteRenderer::flipX);
  r.Field("flipY", &SpriteRenderer::flipY);
}

}  // namespace tv
