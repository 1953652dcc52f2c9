#pragma once
#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace tv {

class Image;

// Keeps a text readable on a backing whose colour the game changes (the HUD takes the paint
// picked in the garage): light text on a dark or see-through backing, dark text on a light one.
class TextContrast : public MonoBehaviour {
  TV_CLASS(TextContrast, MonoBehaviour)
 public:
  static void Reflect(Reflector<TextContrast>& r);

  Ref<Image> backing;
  Color light = Color::white();
  Color dark{0.08f, 0.08f, 0.1f, 1};

  // After every Update, so a colour applied this frame is matched before drawing.
  void LateUpdate() override;
  // Whether text on this colour should be dark.
  static bool WantsDarkText(const Color& backing);
};

}  // namespace tv
