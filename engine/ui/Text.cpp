/*
 * Registers the label's own fields with the reflector; Graphic registers the tint and touch
 * setting.
 */
#include "engine/ui/Text.h"

namespace tv {

void Text::Reflect(Reflector<Text>& r) {
  TV_FIELD(r, text);
  TV_FIELD(r, font);
  TV_FIELD(r, fontSize);
  TV_FIELD(r, fontStyle);
  TV_FIELD(r, alignment);
  TV_FIELD(r, supportRichText);
  TV_FIELD(r, resizeTextForBestFit);
  TV_FIELD(r, lineSpacing);
}

}  // namespace tv
