#include "engine/ui/Text.h"

namespace tv {

void Text::Reflect(Reflector<Text>& r) {
  r.Field("text", &Text::text);
  r.Field("font", &Text::font);
  r.Field("fontSize", &Text::fontSize);
  r.Field("fontStyle", &Text::fontStyle);
  r.Field("alignment", &Text::alignment);
  r.Field("supportRichText", &Text::supportRichText);
  r.Field("resizeTextForBestFit", &Text::resizeTextForBestFit);
  r.Field("lineSpacing", &Text::lineSpacing);
}

}  // namespace tv
