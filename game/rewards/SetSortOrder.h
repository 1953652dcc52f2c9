#pragma once
#include "engine/core/Component.h"

namespace tv {

// Puts its renderer in a drawing order (the wheel's sprites over the panel).
class SetSortOrder : public MonoBehaviour {
  TV_CLASS(SetSortOrder, MonoBehaviour)
 public:
  static void Reflect(Reflector<SetSortOrder>& r);

  int layerID = 8;

  void Start() override;
};

}  // namespace tv
