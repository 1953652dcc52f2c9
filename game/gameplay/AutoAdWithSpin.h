#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Statics.h"

namespace tv {

class Text;
class AdManager;

// The free-cash count-down of a gameplay scene: after 45 seconds of play it freezes the car,
// holds the level timer and offers one of six ad-paid cash offers. Other panels stop the count
// while they are up (SpinTimerIsRuning) and let it run again when they close.
class AutoAdWithSpin : public MonoBehaviour {
  TV_CLASS(AutoAdWithSpin, MonoBehaviour)
 public:
  static void Reflect(Reflector<AutoAdWithSpin>& r);
  static inline Ref<AutoAdWithSpin> instance;

  bool SpinTimerIsRuning = false;
  bool StopNormalGameTime = false;  // holds the level timer
  float SpinTimeRemaining = 45;     // the scene may start with another value
  Ref<GameObject> AdsLoad;          // the notice of the last 10 seconds
  Ref<GameObject> FreeCashPanel;
  std::vector<Ref<GameObject>> MyOffers;
  Ref<Text> SpinTimeTxt;
  Ref<AdManager> Handler;

  void Start() override;
  void Update() override;

  void ResetspinTimer();
  void Back();
  void OfferPanelAd();
  void AfterAd();
  void SimpleBack();

  // "mm:ss" of the seconds left, rounded up the way the display shows them (44.3 -> 00:45).
  static std::string FormatRemaining(float remaining);

 private:
  static bool PlayerOnFoot();
  static void SetCarFrozen(bool frozen);
};

}  // namespace tv
