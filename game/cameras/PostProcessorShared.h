#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Statics.h"

namespace tv {

// Keeps one post-processing object alive for the whole run; the garage's switch turns that
// object on and off.
class PostProcessorShared : public MonoBehaviour {
  TV_CLASS(PostProcessorShared, MonoBehaviour)
 public:
  static void Reflect(Reflector<PostProcessorShared>&) {}
  static inline Ref<PostProcessorShared> instance;

  void Awake() override;
};

}  // namespace tv
