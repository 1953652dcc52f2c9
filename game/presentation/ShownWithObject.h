#pragma once
#include <vector>

#include "engine/core/Component.h"

namespace tv {

class GameObject;

// Shows its targets exactly while another object shows and none of the screens drawn over it
// does, for controls that sit on a canvas of their own but belong to that screen. The owner
// itself stays active, so whatever else runs on it keeps running.
class ShownWithObject : public MonoBehaviour {
  TV_CLASS(ShownWithObject, MonoBehaviour)
 public:
  static void Reflect(Reflector<ShownWithObject>& r);

  Ref<GameObject> source;
  std::vector<Ref<GameObject>> coveredBy;  // shown over the source: the targets go meanwhile
  std::vector<Ref<GameObject>> targets;

  void Start() override;
  // After every Update, so a screen switched this frame takes its controls along before drawing.
  void LateUpdate() override;

 private:
  void Apply();
};

}  // namespace tv
