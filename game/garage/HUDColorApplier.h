#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Statics.h"
#include "engine/math/Color.h"

namespace tv {

class Image;

// Tints the gameplay HUD with the paint colour last picked in the garage.
class HUDColorApplier : public MonoBehaviour {
  TV_CLASS(HUDColorApplier, MonoBehaviour)
 public:
  static void Reflect(Reflector<HUDColorApplier>& r);
  static inline Ref<HUDColorApplier> Instance;

  std::vector<Ref<Image>> HUDElements;

  void Awake() override;
  void Start() override;
  void ApplyColor(Color _color);
};

}  // namespace tv
