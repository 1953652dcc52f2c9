/*
 * Registers the texture name and four separate floats, named as parts of one uvRect.
 */
#include "engine/ui/RawImage.h"

namespace tv {

void RawImage::Reflect(Reflector<RawImage>& r) {
  TV_FIELD(r, texture);
  r.Field("uvRect.x", &RawImage::uvX);
  r.Field("uvRect.y", &RawImage::uvY);
  r.Field("uvRect.width", &RawImage::uvWidth);
  r.Field("uvRect.height", &RawImage::uvHeight);
}

}  // namespace tv
