#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace tv {

// On the settings panel: shortly after it first shows, puts the garage's post-processing toggle
// in line with the stored switch.
class ToggleSetter : public MonoBehaviour {
  TV_CLASS(ToggleSetter, MonoBehaviour)
 public:
  static void Reflect(Reflector<ToggleSetter>& r);

  void Start() override;
  void SetToggle();
};

}  // namespace tv
