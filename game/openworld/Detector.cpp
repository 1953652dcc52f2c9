#include "game/openworld/Detector.h"
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/io/Random.h"
#include "engine/physics/Collider.h"

namespace tv {

void Detector::Reflect(Reflector<Detector>& r) {
  TV_FIELD(r, Player);
  TV_FIELD(r, Spawners);
  TV_FIELD(r, SpawnersBuffer);
  TV_FIELD(r, CurrentPedsHolder);
}

void Detector::OnTriggerEnter(Collider* other) {
  if (!other || !other->CompareTag("Player")) return;
  Player = other->gameObject;
  const Vector3 at = Player->transform()->position();

  // A point the player stands on is held back for this entry: a car sent there would land
  // inside the player's car (a district's spawn points are often where a car drives in).
  std::vector<Ref<GameObject>> underPlayer;
  std::erase_if(Spawners, [&](const Ref<GameObject>& p) {
    if (!p || Distance(p->transform()->position(), at) > kClearOfPlayer) return false;
    underPlayer.push_back(p);
    return true;
  });

  for (GameObject* car : GameObject::FindGameObjectsWithTag("Traffic")) {
    if (Distance(car->transform()->position(), at) <= 100.0f || Spawners.empty()) continue;
    const int i = Random::Range(0, static_cast<int>(Spawners.size()));
    Ref<GameObject> point = Spawners[static_cast<size_t>(i)];
    car->SetActive(false);
    if (point) car->transform()->SetPosition(point->transform()->position());
    SpawnersBuffer.push_back(point);
    Spawners.erase(Spawners.begin() + i);
    car->SetActive(true);
  }

  // Every point is free again for the next entry.
  std::vector<Ref<GameObject>> all;
  for (const auto* list : {&Spawners, &underPlayer, &SpawnersBuffer})
    for (const Ref<GameObject>& p : *list)
      if (std::find(all.begin(), all.end(), p) == all.end()) all.push_back(p);
  Spawners = std::move(all);

  for (GameObject* g : GameObject::FindGameObjectsWithTag("PedsHolder")) g->SetActive(false);
  if (CurrentPedsHolder) CurrentPedsHolder->SetActive(true);
}

}  // namespace tv
