#pragma once
#include "engine/core/Component.h"

namespace tv {

// The camera's post-processing effect. Its enabled switch is what the game turns; the renderer
// applies the effect while it is on (headless runs only keep the switch).
class PostProcessing : public MonoBehaviour {
  TV_CLASS(PostProcessing, MonoBehaviour)
 public:
  static void Reflect(Reflector<PostProcessing>& r);

  float bloom = 0.6f;
  float vignette = 0.25f;
  float motionBlur = 0.5f;
};

}  // namespace tv
