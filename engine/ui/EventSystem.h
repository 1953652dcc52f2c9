#pragma once
#include "engine/core/Component.h"

namespace tv {

// Keeps the UI's selected object (the control last tapped). `current` is the first enabled one.
class EventSystem : public MonoBehaviour {
  TV_CLASS(EventSystem, MonoBehaviour)
 public:
  static void Reflect(Reflector<EventSystem>& r);

  static EventSystem* current();

  Ref<GameObject> firstSelectedGameObject;
  GameObject* currentSelectedGameObject() const { return selected_.get(); }
  void SetSelectedGameObject(GameObject* go) { selected_ = go; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  Ref<GameObject> selected_;
};

}  // namespace tv
