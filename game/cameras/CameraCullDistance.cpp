/*
 * Fills a table of distances by layer and hands it once, at start, to the camera on the same
 * object.
 */
#include "game/cameras/CameraCullDistance.h"
#include "engine/core/GameObject.h"

#include <array>

#include "engine/render/Camera.h"

namespace tv {

void CameraCullDistance::Start() {
  auto* cam = GetComponent<Camera>();
  if (!cam) return;
  std::array<float, Camera::kLayers> d{};  // 0: the far clipping plane
  d[12] = 200;
  d[13] = 150;
  cam->SetLayerCullDistances(d);
}

}  // namespace tv
