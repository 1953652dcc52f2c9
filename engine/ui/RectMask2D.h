#pragma once
#include "engine/core/Component.h"

namespace tv {

// Clips children to this object's rectangle (a scrolling list's window).
class RectMask2D : public Behaviour {
  TV_CLASS(RectMask2D, Behaviour)
 public:
  static void Reflect(Reflector<RectMask2D>&) {}
};

}  // namespace tv
