/*
 * Registers the sprite's name, colour and flips for reflection, but not `size`.
 */
#include "engine/render/SpriteRenderer.h"

namespace tv {

void SpriteRenderer::Reflect(Reflector<SpriteRenderer>& r) {
  TV_FIELD(r, sprite);
  TV_FIELD(r, color);
  TV_FIELD(r, flipX);
  TV_FIELD(r, flipY);
}

}  // namespace tv
