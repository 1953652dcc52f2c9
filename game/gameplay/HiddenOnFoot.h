#pragma once
#include <vector>

#include "engine/core/Component.h"

namespace tv {

// Car-only HUD parts that lie outside the scene controller's car-only group (the drive panel of
// the driving HUD): hidden while the player walks, shown at the wheel. Without a scene controller
// (career-only and test scenes) they stay as the scene has them.
class HiddenOnFoot : public MonoBehaviour {
  TV_CLASS(HiddenOnFoot, MonoBehaviour)
 public:
  static void Reflect(Reflector<HiddenOnFoot>& r);

  std::vector<Ref<GameObject>> targets;

  void Update() override;
};

}  // namespace tv
