#pragma once
#include "engine/core/Component.h"

namespace tv {

class NavMeshAgent;
class Transform;

// Walks the showcase camera's agent towards its goal over the garage's navigation mesh.
class CameraMover : public MonoBehaviour {
  TV_CLASS(CameraMover, MonoBehaviour)
 public:
  static void Reflect(Reflector<CameraMover>& r);

  Ref<NavMeshAgent> agent;
  Ref<Transform> target;

  void Update() override;
};

}  // namespace tv
