#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

namespace tv {

void Image::Reflect(Reflector<Image>& r) {
  r.Asset("sprite", &Image::sprite, "Sprite");
  r.Field("type", &Image::type);
  r.Field("fillMethod", &Image::fillMethod);
  r.Field("fillOrigin", &Image::fillOrigin);
  r.Field("fillClockwise", &Image::fillClockwise);
  r.Field("preserveAspect", &Image::preserveAspect);
  r.Property("fillAmount", &Image::fillAmount, &Image::SetFillAmount);
}

void Image::SetFillAmount(float f) {
  // A bar fed by a division (health / max) must never read NaN.
  fillAmount_ = std::isnan(f) ? 0.0f : std::clamp(f, 0.0f, 1.0f);
}

}  // namespace tv
