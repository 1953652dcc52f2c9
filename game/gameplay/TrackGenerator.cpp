/*
 * Lays track segments end to end along z and keeps a moving window of them. The first Update fills
 * the window; from then on each frame compares the target's position with spawnZ, where the next
 * segment goes, and trades at most one segment: SpawnTrack appends at the far end and the front of
 * activeTracks is destroyed.
 */
#include "game/gameplay/TrackGenerator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/World.h"
#include "engine/io/Debug.h"
#include "engine/io/Random.h"
#include "platform/vehicle/CarController.h"

namespace tv {

void TrackGenerator::Reflect(Reflector<TrackGenerator>& r) {
  TV_FIELD(r, trackPrefabs);
  TV_FIELD(r, playerTransform);
  TV_FIELD(r, spawnZ);
  TV_FIELD(r, trackLength);
  TV_FIELD(r, tracksOnScreen);
  TV_FIELD(r, safeZone);
  TV_FIELD(r, activeTracks);
  TV_OP(r, SpawnTrack);
}

void TrackGenerator::SpawnTrack(int index) {
  if (trackPrefabs.empty()) return;
  const int n = static_cast<int>(trackPrefabs.size());
  if (index >= n) {
    Debug::LogError("TrackGenerator: no track template " + std::to_string(index));
    return;
  }
  const int pick = index < 0 ? Random::Range(0, n) : index;
  GameObject* seg = Instantiate(trackPrefabs[static_cast<size_t>(pick)].name, transform);
  if (!seg) return;
  seg->transform()->SetPosition({0, 0, spawnZ});
  // Advanced only once a segment exists, so a failed spawn leaves no gap in the road.
  spawnZ += trackLength;
  activeTracks.push_back(seg);
}

void TrackGenerator::Update() {
  if (!started_) {
    started_ = true;
    for (int i = 0; i < tracksOnScreen; ++i) SpawnTrack(-1);
  }
  // The career's car is spawned at run time; without a scene-set target the generator follows it.
  if (!playerTransform)
    if (CarController* car = CarController::ActivePlayerVehicle()) playerTransform = car->transform;
  if (!playerTransform) return;
  // With the defaults, the opening segments stand at z -10, 10 and 30 and spawnZ is 50, so the
  // next trade comes when the target passes z 5 (5 - 15 against 50 - 60).
  if (playerTransform->position().z - safeZone > spawnZ - trackLength * tracksOnScreen) {
    SpawnTrack(-1);
    if (!activeTracks.empty()) {
      if (GameObject* oldest = activeTracks.front().get()) Destroy(oldest);
      activeTracks.erase(activeTracks.begin());
    }
  }
}

}  // namespace tv
