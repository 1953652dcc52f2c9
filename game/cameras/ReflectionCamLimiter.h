#pragma once
#include "engine/core/Component.h"

namespace tv {

class Camera;

// Lets a reflection camera render at most FPS times a second: each Render switches it on, and
// it switches itself off once it has rendered.
class ReflectionCamLimiter : public MonoBehaviour {
  TV_CLASS(ReflectionCamLimiter, MonoBehaviour)
 public:
  static void Reflect(Reflector<ReflectionCamLimiter>& r);

  float FPS = 5;
  Ref<Camera> renderCam;
  int renders = 0;  // how often the camera drew, for tests and the overlay

  void Start() override;
  void Render();
  void OnPostRender() override;
  void OnDestroy() override;
};

}  // namespace tv
