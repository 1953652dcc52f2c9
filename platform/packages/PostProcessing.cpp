#include "platform/packages/PostProcessing.h"

namespace tv {

void PostProcessing::Reflect(Reflector<PostProcessing>& r) {
  r.Field("bloom", &PostProcessing::bloom);
  r.Field("vignette", &PostProcessing::vignette);
  r.Field("motionBlur", &PostProcessing::motionBlur);
}

}  // namespace tv
