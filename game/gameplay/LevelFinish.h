#pragma once
#include <string>

#include "engine/core/Component.h"

namespace tv {

class Collider;
class GameObject;

// What the ten career finish triggers share: a run reaching the finish with the level's target
// drift score completes the level (the car coasts to a stop, the run settles, the next level
// unlocks); short of it, the fail panel follows after a delay and an interstitial is asked for.
class LevelFinish : public MonoBehaviour {
  TV_CLASS(LevelFinish, MonoBehaviour)
 public:
  static void Reflect(Reflector<LevelFinish>& r);

  Ref<GameObject> failPanel;
  Ref<GameObject> FailCam;
  Ref<GameObject> FailStars;

  void Update() override;
  void OnTriggerEnter(Collider* other) override;
  void fail();
  void failpan();

 protected:
  struct Level {
    int number;       // career level 1..10
    int target;       // drift score that completes it
    float drag;       // linear drag that lets the car coast to a stop
    float failDelay;  // seconds before the fail panel
  };
  explicit LevelFinish(Level l) : level_(l) {}
  LevelFinish() : LevelFinish(Level{1, 3000, 1, 1}) {}
  virtual void Complete();
  virtual void ScheduleFail();
  virtual void ShowFailPanel();
  void StopCountDown();
  bool LevelCompleted = false;
  Level level_;

 private:
  bool targetWritten_ = false;
};

}  // namespace tv
