#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/ui/Text.h"

namespace tv {

// A text drawn in the 3D scene (labels on the prize wheel's sectors).
class TextMesh : public Component {
  TV_CLASS(TextMesh, Component)
 public:
  static void Reflect(Reflector<TextMesh>& r);

  std::string text;
  Color color = Color::white();
  int fontSize = 0;  // 0: the font's own size
  float characterSize = 1.0f;
  TextAnchor anchor = TextAnchor::UpperLeft;
};

}  // namespace tv
