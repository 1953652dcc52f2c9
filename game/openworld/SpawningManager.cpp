/*
 * Cars lists what can be spawned, while Pool is the parent that parked cars sit under. Spawning
 * takes a car out of both, and returning puts it back into both.
 */
#include "game/openworld/SpawningManager.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/io/Debug.h"
#include "engine/io/Random.h"

namespace tv {

void SpawningManager::Reflect(Reflector<SpawningManager>& r) {
  TV_FIELD(r, Cars);
  TV_FIELD(r, Pool);
  TV_OP(r, SpawnFromPool);
  TV_OP(r, ReturnMeToPool);
}

void SpawningManager::Awake() {
  // Only the instance that wins the claim is kept across loads, through its root object.
  if (ClaimInstance(instance, this, InstancePolicy::FirstWins))
    DontDestroyOnLoad(transform->root()->gameObject);
}

void SpawningManager::SpawnFromPool(Transform* _position) {
  if (!Pool || Pool->transform()->childCount() == 0 || !_position) return;
  // Destroyed cars are dropped first so that the draw cannot pick an empty reference.
  std::erase_if(Cars, [](const Ref<GameObject>& c) { return !c; });
  if (Cars.empty()) {
    Debug::LogError("SpawningManager: the pool has parked objects but no cars listed");
    return;
  }
  // The upper bound leaves the newest car out unless it is the only one.
  const int i = Random::Range(0, static_cast<int>(Cars.size()) - 1);
  // With three cars i is 0 or 1; with one, it is 0.
  GameObject* car = Cars[static_cast<size_t>(i)].get();
  Cars.erase(Cars.begin() + i);
  car->transform()->SetParent(nullptr, true);
  car->transform()->SetPosition(_position->position());
  car->transform()->SetRotation(_position->localRotation());
  car->SetActive(true);
}

void SpawningManager::ReturnMeToPool(GameObject* _referencedObject) {
  if (!_referencedObject || !Pool) return;
  Transform* t = _referencedObject->transform();
  t->SetPositionAndRotation(Pool->transform()->position(), Pool->transform()->rotation());
  t->SetParent(Pool->transform(), true);
  // A car returned twice must be listed once, or it could be drawn again while in play.
  if (std::find(Cars.begin(), Cars.end(), Ref<GameObject>(_referencedObject)) == Cars.end())
    Cars.emplace_back(_referencedObject);
  _referencedObject->SetActive(false);
}

}  // namespace tv
