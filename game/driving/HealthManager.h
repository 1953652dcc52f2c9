#pragma once
#include "engine/core/Component.h"
#include "engine/core/Statics.h"

namespace tv {

class Image;

// The player car's health as a HUD bar. Each counted crash takes 1 / CurrentCarHealthPoints of
// the bar; an empty bar wrecks the car and offers a repair. The bar's fill is the only record of
// the health, so every change goes through it.
class HealthManager : public MonoBehaviour {
  TV_CLASS(HealthManager, MonoBehaviour)
 public:
  static void Reflect(Reflector<HealthManager>& r);
  static inline Ref<HealthManager> Instance;

  Ref<Image> HealthBarFiller;        // its object carries the animator with the "Red" trigger
  float CurrentCarHealthPoints = 0;  // 5 from the first update, 10 after every repair
  bool canRecieveDamage = true;
  float timer = 2;    // seconds since the last counted crash
  float timeout = 2;  // grace time after a crash
  Ref<GameObject> GameOverFlash;
  Ref<GameObject> RepairPanel;
  Ref<GameObject> failPanel;
  Ref<GameObject> NotEnough;
  bool OnTimeRepair = false;  // the wreck was handled; no second wreck until a repair

  void Awake() override;
  void Start() override;
  void Update() override;

  void GotHit();
  void FullyDamaged();
  void MyPanelActive();
  void RepairOnCash();
  void RepairOnAdd();
  void DamageFail();
  void RepairAfterAdd();
  void Respawn();
  void fail();
  void failpan();
  void Off();
};

}  // namespace tv
