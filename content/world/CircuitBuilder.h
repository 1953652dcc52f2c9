#pragma once
#include <string>

#include "engine/core/Component.h"

namespace tv {

// Builds the race circuit from its layout in content/data when it wakes: a closed centre line of
// straights, the track over it with joints at the corners, red and white kerbs on the corners,
// run-off and barriers on both sides, the start line, and the pit lane beside the first straight
// behind its own wall, with the garages.
class CircuitBuilder : public MonoBehaviour {
  TV_CLASS(CircuitBuilder, MonoBehaviour)
 public:
  static void Reflect(Reflector<CircuitBuilder>& r);

  std::string layout = "RaceCircuit.json";
  int pieces = 0;
  float lapLength = 0;  // metres along the centre line

  void Awake() override;
};

}  // namespace tv
