#pragma once
#include <vector>

#include "engine/core/Component.h"

namespace tv {

class GameObject;
class Transform;

// Endless track: segments laid ahead of the player, the oldest removed behind.
class TrackGenerator : public MonoBehaviour {
  TV_CLASS(TrackGenerator, MonoBehaviour)
 public:
  static void Reflect(Reflector<TrackGenerator>& r);

  std::vector<PrefabRef> trackPrefabs;
  Ref<Transform> playerTransform;
  float spawnZ = -10;
  float trackLength = 20;
  int tracksOnScreen = 3;
  float safeZone = 15;
  std::vector<Ref<GameObject>> activeTracks;

  void Update() override;
  void SpawnTrack(int index);  // -1: a random template

 private:
  bool started_ = false;
};

}  // namespace tv
