#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Statics.h"

namespace tv {

// The pool of parked cars, kept across scene loads: cars leaving play are handed back (bound in
// the scenes) and parked inactive under Pool; SpawnFromPool puts one back into play.
class SpawningManager : public MonoBehaviour {
  TV_CLASS(SpawningManager, MonoBehaviour)
 public:
  static void Reflect(Reflector<SpawningManager>& r);
  static inline Ref<SpawningManager> instance;

  std::vector<Ref<GameObject>> Cars;
  Ref<GameObject> Pool;

  void Awake() override;

  void SpawnFromPool(Transform* _position);
  void ReturnMeToPool(GameObject* _referencedObject);
};

}  // namespace tv
