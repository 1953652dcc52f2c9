#pragma once
#include <string>

#include "engine/ui/Graphic.h"

namespace tv {

// A UI texture drawn as is (gallery pictures, render targets).
class RawImage : public Graphic {
  TV_CLASS(RawImage, Graphic)
 public:
  static void Reflect(Reflector<RawImage>& r);

  std::string texture;  // texture asset name
  float uvX = 0, uvY = 0, uvWidth = 1, uvHeight = 1;
};

}  // namespace tv
