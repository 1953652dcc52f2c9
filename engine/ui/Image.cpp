#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

namespace tv {

void Image::Reflect(Reflector<Image>& r) {
  r.Asset("sprite", &Image::sprite, "Sprite");
  TV_FIELD(r, type);
  TV_FIELD(r, fillMethod);
  TV_FIELD(r, fillOrigin);
  TV_FIELD(r, fillClockwise);
  TV_FIELD(r, preserveAspect);
  r.Property("fillAmount", &Image::fillAmount, &Image::SetFillAmount);
}

void Image::SetFillAmount(float f) {
  // A bar fed by a division (health / max) must never read NaN.
  fillAmount_ = std::isnan(f) ? 0.0f : std::clamp(f, 0.0f, 1.0f);
}

}  // namespace tv
