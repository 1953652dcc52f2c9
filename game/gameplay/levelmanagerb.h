#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Statics.h"

namespace tv {

// Keeps the one career level that was picked ("levelNo") and removes the other nine.
class levelmanagerb : public MonoBehaviour {
  TV_CLASS(levelmanagerb, MonoBehaviour)
 public:
  static void Reflect(Reflector<levelmanagerb>& r);
  static inline Ref<levelmanagerb> instance;

  std::vector<Ref<GameObject>> levels;       // roots of levels 0..9
  std::vector<Ref<GameObject>> SpawnPoints;  // one per level
  Ref<GameObject> Particle3d;

  void Awake() override;
  void ActivateLevel();
};

}  // namespace tv
