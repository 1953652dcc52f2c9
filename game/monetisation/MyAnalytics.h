#pragma once
#include "engine/core/Component.h"

namespace tv {

// Starts the analytics service when it first updates: the service checks its dependencies and,
// when they are there, collection is switched on. Other components log events without waiting.
class MyAnalytics : public MonoBehaviour {
  TV_CLASS(MyAnalytics, MonoBehaviour)
 public:
  static void Reflect(Reflector<MyAnalytics>& r);
  void Start() override;
};

}  // namespace tv
