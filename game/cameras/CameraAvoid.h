#pragma once
#include "engine/core/Component.h"

namespace tv {

class Transform;
class VirtualCamera;

// Keeps a wall from standing between a camera and what it looks at. It moves its virtual camera
// every frame; without one it moves its own object after the follow cameras have placed it.
//
// With no look target the ray runs along the camera's view, without limit, and the camera is put
// `offset` beyond the first surface it meets. With a look target the ray runs from the target
// back to the camera, so only what lies between the two counts (a building behind the target
// never pulls the camera past it), and the camera is put `offset` short of the obstacle on the
// target's side: a wall thicker than `offset` no longer swallows the camera, and a camera that a
// follow rig already dragged into a wall is still found and brought out. The target's own body
// is no obstacle.
class CameraAvoid : public MonoBehaviour {
  TV_CLASS(CameraAvoid, MonoBehaviour)
 public:
  static void Reflect(Reflector<CameraAvoid>& r);

  Ref<VirtualCamera> virtualCamera;
  int obstacleLayer = ~0;
  float offset = 0.5f;
  Ref<Transform> lookTarget;

  void Update() override;
  void LateUpdate() override;

 private:
  bool Push(const Vector3& from, const Vector3& forward, Vector3& to) const;
};

}  // namespace tv
