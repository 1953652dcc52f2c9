#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/MathTypes.h"

namespace tv {

// Builds the race circuit from its layout in content/data when it wakes: a closed centre line of
// straights, the track over it with joints at the corners, red and white kerbs on the corners,
// run-off and barriers on both sides, the start line, and the pit lane beside the first straight
// behind its own wall, with the garages, and the lap gates (`LapCheckpoint`): the line, then one
// on each straight the layout's "gates" list names, in driving order.
class CircuitBuilder : public MonoBehaviour {
  TV_CLASS(CircuitBuilder, MonoBehaviour)
 public:
  static void Reflect(Reflector<CircuitBuilder>& r);

  std::string layout = "RaceCircuit.json";
  int pieces = 0;
  float lapLength = 0;  // metres along the centre line
  int gateCount = 0;    // lap gates built, the start/finish line included

  void Awake() override;
  // One lap of the centre line in world space, from the grid spot behind the start line round
  // to a little past it (what the autopilot follows).
  std::vector<Vector3> LapLine() const { return lapLine_; }

 private:
  std::vector<Vector3> lapLine_;
};

}  // namespace tv
