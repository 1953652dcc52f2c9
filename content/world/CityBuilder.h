#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace tv {

// Builds the open-world town from its layout in content/data when it wakes: the ground, the
// avenues along Z with their pavements (the walkers' layer), the cross streets, building rows
// with end houses where a pavement stops at a door, the park, the free pieces (ramps, the long
// straight's kerbs), one looped two-way traffic lane per road, and the walkers of each
// district's group. The traffic and walker counts are the layout's.
class CityBuilder : public MonoBehaviour {
  TV_CLASS(CityBuilder, MonoBehaviour)
 public:
  static void Reflect(Reflector<CityBuilder>& r);

  std::string layout = "OpenWorldCity.json";
  int trafficCars = 0;  // from the layout, set on the scene's traffic spawner
  int walkers = 0;      // walkers the builder placed, over all groups
  int pieces = 0;       // objects made (for tests and the benchmark's report)

  void Awake() override;
  // Grows the crowd and the traffic to `scale` times the layout's counts (the benchmark's 2x, 4x).
  void SetCrowdScale(float scale);

 private:
  struct Crowd {
    Ref<GameObject> holder;
    std::vector<float> lanesX;
    float z0 = 0, z1 = 0;
    int count = 0;
    int placed = 0;
  };
  void PlaceWalkers(Crowd& c, int upTo);
  std::vector<Crowd> crowds_;
  int baseTraffic_ = 0;
};

}  // namespace tv
