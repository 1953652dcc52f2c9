#pragma once
#include "engine/core/Component.h"
#include "engine/core/Statics.h"

namespace tv {

// The open world's phone. For now only its delivery point, where a summoned car appears.
class PhoneManager : public MonoBehaviour {
  TV_CLASS(PhoneManager, MonoBehaviour)
 public:
  static void Reflect(Reflector<PhoneManager>& r);
  static inline Ref<PhoneManager> instance;

  Ref<Transform> transformToInstantiateProduct;

  void Start() override;
};

}  // namespace tv
