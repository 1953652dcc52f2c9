#pragma once
#include "engine/core/Component.h"

namespace tv {

class Collider;

// A gate of the circuit (a trigger across the track): the player's car driving through it
// reports the gate's number to the scene's `LapTimer`. The walking player does not count.
class LapCheckpoint : public MonoBehaviour {
  TV_CLASS(LapCheckpoint, MonoBehaviour)
 public:
  static void Reflect(Reflector<LapCheckpoint>& r);

  int index = 0;  // 0 is the start/finish line

  void OnTriggerEnter(Collider* other) override;
};

}  // namespace tv
