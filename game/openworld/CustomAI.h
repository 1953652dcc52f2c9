#pragma once
#include <vector>

#include "engine/core/Component.h"

namespace tv {

class NavMeshAgent;

// A pedestrian that keeps walking along world +Z: each time it comes within half a metre of its
// destination it heads for a point NextWaypointDistance further on, so it walks one way down the
// street until the navigation mesh ends.
class CustomAI : public MonoBehaviour {
  TV_CLASS(CustomAI, MonoBehaviour)
 public:
  static void Reflect(Reflector<CustomAI>& r);

  Ref<NavMeshAgent> agent;
  float NextWaypointDistance = 40;
  std::vector<Ref<Transform>> points;  // kept for the scenes; no behaviour uses them
  int destPoint = 0;

  void Start() override;
  void Update() override;

  void GotoNextPoint();
};

}  // namespace tv
