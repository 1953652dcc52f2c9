#pragma once
#include "engine/core/Component.h"

namespace tv {

class AdManager;
class MiniGameController;

// The result screen's multiplier panel: the stopped arrow's trigger meets a segment ("2", "3",
// "4"), lights it and offers a rewarded video that multiplies the cash earned in the run.
class spin_reward_claim : public MonoBehaviour {
  TV_CLASS(spin_reward_claim, MonoBehaviour)
 public:
  static void Reflect(Reflector<spin_reward_claim>& r);

  Ref<GameObject> spin_panel;
  Ref<AdManager> AdsHandler;

  void OnEnable() override;
  void Start() override;
  void OnTriggerEnter(Collider* other) override;

  void _2rew();
  void _3rew();
  void _1rew();

 private:
  void Multiply(void (MiniGameController::*times)());
  void StartClosing();
  Routine CloseAfterWait();
  Ref<GameObject> lit_;
};

}  // namespace tv
