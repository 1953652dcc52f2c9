#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace tv {

class Camera;
class Light;

// Picks the draw distance and shadows for the device's memory, half a second after it is
// enabled.
class GraphsControl : public MonoBehaviour {
  TV_CLASS(GraphsControl, MonoBehaviour)
 public:
  static void Reflect(Reflector<GraphsControl>& r);

  std::vector<float> Cam_Far;  // far clip distance per tier: <=2200, <=3800, <=4200, above MB
  std::vector<Ref<Camera>> Cameras;
  Ref<Light> MainLight;

  void OnEnable() override;
  void Culling();
};

}  // namespace tv
