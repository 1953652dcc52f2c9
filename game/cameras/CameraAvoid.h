#pragma once
#include "engine/core/Component.h"

namespace tv {

class Transform;
class VirtualCamera;

// Pushes a camera along its view line past an obstacle in front of it, so the view is never
// blocked by a wall between the camera and what it looks at. It moves its virtual camera every
// frame; without one it moves its own object after the follow cameras have placed it.
class CameraAvoid : public MonoBehaviour {
  TV_CLASS(CameraAvoid, MonoBehaviour)
 public:
  static void Reflect(Reflector<CameraAvoid>& r);

  Ref<VirtualCamera> virtualCamera;
  int obstacleLayer = ~0;
  float offset = 0.5f;
  // What the camera looks at. The ray stops there, so a building behind the target does not
  // pull the camera past it; with no target set the ray has no limit.
  Ref<Transform> lookTarget;

  void Update() override;
  void LateUpdate() override;

 private:
  bool Push(const Vector3& from, const Vector3& forward, Vector3& to) const;
};

}  // namespace tv
