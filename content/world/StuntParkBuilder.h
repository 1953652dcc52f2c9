#pragma once
#include <string>

#include "engine/core/Component.h"

namespace tv {

// Builds the stunt park from its layout in content/data when it wakes: the ground, the free
// pieces (ramps, kickers, jump tables), a banked bowl (a ring of tilted slabs) and a half-pipe
// (two curved walls of slabs), and a wide drift pad.
class StuntParkBuilder : public MonoBehaviour {
  TV_CLASS(StuntParkBuilder, MonoBehaviour)
 public:
  static void Reflect(Reflector<StuntParkBuilder>& r);

  std::string layout = "StuntPark.json";
  int pieces = 0;

  void Awake() override;
};

}  // namespace tv
