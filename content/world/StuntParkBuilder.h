#pragma once
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"

namespace tv {

// Builds the stunt park from its layout in content/data when it wakes: the ground, the free
// pieces (ramps, kickers, jump tables), a banked bowl (a ring of tilted slabs) and a half-pipe
// (two curved walls of slabs), a loop to drive round, and a wide drift pad.
class StuntParkBuilder : public MonoBehaviour {
  TV_CLASS(StuntParkBuilder, MonoBehaviour)
 public:
  static void Reflect(Reflector<StuntParkBuilder>& r);

  std::string layout = "StuntPark.json";
  int pieces = 0;
  // The loop built (0 without one): its height, the degrees its lanes turn off its heading, and
  // where the way down meets the ground, in the loop's own frame (the way up starts at 0).
  float loopHeight = 0;
  static constexpr int kLoopLaneLayer = 13;
  float loopLeadAngle = 0;
  Vector3 loopExit{0, 0, 0};

  void Awake() override;

 private:
  int BuildLoop(const nlohmann::ordered_json& loop);
};

}  // namespace tv
