#pragma once
#include "engine/core/Component.h"

namespace tv {

class Camera;

// A billboard: keeps its object's forward axis pointing at a camera.
class LookAtCamera : public MonoBehaviour {
  TV_CLASS(LookAtCamera, MonoBehaviour)
 public:
  static void Reflect(Reflector<LookAtCamera>& r);

  Ref<Camera> lookAtCamera;
  bool lookOnlyOnAwake = false;

  void Start() override;
  void Update() override;

 private:
  void Face();
};

}  // namespace tv
