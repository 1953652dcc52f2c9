#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Statics.h"

namespace tv {

class GameObject;

// A career level's chain of rings in driving order: passing one shows the next.
class levelonemission : public MonoBehaviour {
  TV_CLASS(levelonemission, MonoBehaviour)
 public:
  static void Reflect(Reflector<levelonemission>& r);
  static inline Ref<levelonemission> instance;

  std::vector<Ref<GameObject>> rings;
  int x = 0;  // rings passed

  void Awake() override;
  void activenextchkpoint();
};

}  // namespace tv
