#pragma once
#include <vector>

#include "engine/core/Component.h"

namespace tv {

class CustomAI;

// On a district's pedestrian group ("PedsHolder"): walkers only ever walk one way, so each time
// the district switches its group on again they start over from where the scene placed them,
// instead of the crowd of the last visit waiting at the end of the pavement.
class PedestrianGroup : public MonoBehaviour {
  TV_CLASS(PedestrianGroup, MonoBehaviour)
 public:
  static void Reflect(Reflector<PedestrianGroup>& r);

  void Start() override;
  void OnEnable() override;

  // Every walker of the group back at its start.
  void ResetWalkers();

 private:
  struct Home {
    Ref<CustomAI> walker;
    Vector3 position;
    Quaternion rotation;
  };
  std::vector<Home> starts_;
};

}  // namespace tv
