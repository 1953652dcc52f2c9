#include "engine/ui/TextMesh.h"

namespace tv {

void TextMesh::Reflect(Reflector<TextMesh>& r) {
  r.Field("text", &TextMesh::text);
  r.Field("color", &TextMesh::color);
  r.Field("fontSize", &TextMesh::fontSize);
  r.Field("characterSize", &TextMesh::characterSize);
  r.Field("anchor", &TextMesh::anchor);
}

}  // namespace tv
