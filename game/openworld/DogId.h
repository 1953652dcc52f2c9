#pragma once
#include "engine/core/Component.h"
#include "engine/core/Statics.h"

namespace tv {

// Marks a pet by its index into the character's pet lists.
class DogId : public MonoBehaviour {
  TV_CLASS(DogId, MonoBehaviour)
 public:
  static void Reflect(Reflector<DogId>& r);
  static inline Ref<DogId> instance;  // the one that started last

  int ID = 0;

  void Start() override;
};

}  // namespace tv
