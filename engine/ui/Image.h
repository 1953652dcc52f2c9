#pragma once
#include <string>

#include "engine/ui/Graphic.h"

namespace tv {

// A UI sprite, optionally drawn partly filled (health bars, loading bars).
class Image : public Graphic {
  TV_CLASS(Image, Graphic)
 public:
  static void Reflect(Reflector<Image>& r);
  enum class Type { Simple = 0, Sliced, Tiled, Filled };
  enum class FillMethod { Horizontal = 0, Vertical, Radial90, Radial180, Radial360 };

  std::string sprite;  // sprite asset name; empty draws a plain rectangle
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  int fillOrigin = 0;
  bool fillClockwise = true;
  bool preserveAspect = false;

  float fillAmount() const { return fillAmount_; }
  void SetFillAmount(float f);  // clamped to 0..1; NaN reads as 0

 private:
  float fillAmount_ = 1.0f;
};

}  // namespace tv
