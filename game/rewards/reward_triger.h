#pragma once
#include "engine/core/Component.h"
#include "engine/core/Statics.h"

namespace tv {

class AdManager;

// The main menu's multiplier panel: the stopped arrow's trigger meets a segment ("2", "3", "4"),
// lights it and offers a rewarded video that pays a fixed bonus.
class reward_triger : public MonoBehaviour {
  TV_CLASS(reward_triger, MonoBehaviour)
 public:
  static void Reflect(Reflector<reward_triger>& r);
  static inline Ref<reward_triger> instance;  // the one that started last

  Ref<GameObject> spin_panel;
  Ref<AdManager> handler;

  void OnEnable() override;
  void Start() override;
  void OnTriggerEnter(Collider* other) override;

  void rewar_2x();
  void rewar_3x();
  void rewar_4x();

 private:
  void Pay();
  Routine CloseAfterWait();
  Ref<GameObject> lit_;
};

}  // namespace tv
