#include "game/presentation/TextContrast.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace tv {

void TextContrast::Reflect(Reflector<TextContrast>& r) {
  TV_FIELD(r, backing);
  TV_FIELD(r, light);
  TV_FIELD(r, dark);
}

bool TextContrast::WantsDarkText(const Color& c) {
  // Mostly see-through, the backing lets the darker game view show; otherwise its brightness.
  const float luminance = 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
  return c.a >= 0.5f && luminance > 0.55f;
}

void TextContrast::LateUpdate() {
  Text* text = GetComponent<Text>();
  if (!text || !backing) return;
  const Color& want = WantsDarkText(backing->color) ? dark : light;
  text->color = Color(want.r, want.g, want.b, text->color.a);  // a fade of the text stays
}

}  // namespace tv
