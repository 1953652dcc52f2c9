#pragma once
#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace tv {

// Base of the drawn UI elements: a tint and whether it catches touches.
class Graphic : public Behaviour {
  TV_CLASS(Graphic, Behaviour)
 public:
  static void Reflect(Reflector<Graphic>& r);

  Color color = Color::white();
  bool raycastTarget = true;
};

}  // namespace tv
