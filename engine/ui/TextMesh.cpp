/*
 * Registers the scene text's fields, including a color of its own.
 */
#include "engine/ui/TextMesh.h"

namespace tv {

void TextMesh::Reflect(Reflector<TextMesh>& r) {
  TV_FIELD(r, text);
  TV_FIELD(r, color);
  TV_FIELD(r, fontSize);
  TV_FIELD(r, characterSize);
  TV_FIELD(r, anchor);
}

}  // namespace tv
