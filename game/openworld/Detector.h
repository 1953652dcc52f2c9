#pragma once
#include <vector>

#include "engine/core/Component.h"

namespace tv {

// A district's trigger volume: when the player enters, traffic cars more than 100 m away are sent
// to this district's spawn points (one car to a point), and only this district's pedestrian
// group stays active. No car is sent to a point the player is standing on.
class Detector : public MonoBehaviour {
  TV_CLASS(Detector, MonoBehaviour)
 public:
  static void Reflect(Reflector<Detector>& r);

  Ref<GameObject> Player;  // the last "Player" that entered
  std::vector<Ref<GameObject>> Spawners;
  std::vector<Ref<GameObject>> SpawnersBuffer;  // points used in a pass; never cleared
  Ref<GameObject> CurrentPedsHolder;

  void OnTriggerEnter(Collider* other) override;

  // Spawn points nearer the entering player than this (metres, about a car's length) get no car.
  static constexpr float kClearOfPlayer = 6.0f;
};

}  // namespace tv
