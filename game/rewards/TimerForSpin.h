#pragma once
#include "engine/core/Component.h"
#include "engine/time/DateTime.h"

namespace tv {

class Button;
class Text;

// The fortune wheel's free spin: one every 24 hours of the wall clock, counted from the moment
// the last wait began. The start of the wait is stored when the countdown hides and when the
// application pauses or quits.
class TimerForSpin : public MonoBehaviour {
  TV_CLASS(TimerForSpin, MonoBehaviour)
 public:
  static void Reflect(Reflector<TimerForSpin>& r);

  Ref<Text> timerText;
  static inline const TimeSpan nextFreeTurn{24, 0, 0};
  TimeSpan remainingTime;
  DateTime timeStamp;
  // A free spin was granted and not yet used; shared with the wheel, memory only.
  static inline bool isSpinActivated = false;
  Ref<Button> SpinButton;

  void OnEnable() override;
  void Update() override;
  void OnDisable() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

  void ActivateFreeSpin();

  static void SetSpinActivated(bool on);

 private:
  void Store();
};

}  // namespace tv
