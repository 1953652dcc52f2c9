#pragma once
#include "engine/core/Component.h"

namespace tv {

// Clips children to this object's graphic.
class Mask : public Behaviour {
  TV_CLASS(Mask, Behaviour)
 public:
  static void Reflect(Reflector<Mask>& r);
  bool showMaskGraphic = true;
};

}  // namespace tv
