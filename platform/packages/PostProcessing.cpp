/*
 * Registers the effect's three float settings with the reflector.
 */
#include "platform/packages/PostProcessing.h"

namespace tv {

void PostProcessing::Reflect(Reflector<PostProcessing>& r) {
  TV_FIELD(r, bloom);
  TV_FIELD(r, vignette);
  TV_FIELD(r, motionBlur);
}

}  // namespace tv
