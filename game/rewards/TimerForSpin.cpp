/*
 * Counts down to a free spin and grants it when the wait is over. OnEnable restores the start of
 * the wait, and Update subtracts the time since then from 24 hours. At zero, ActivateFreeSpin
 * raises the shared flag, starts a new wait and hides this object, so the countdown resumes when
 * the object is shown again.
 */
#include "game/rewards/TimerForSpin.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Statics.h"
#include "engine/io/Debug.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/presentation/EnglishOverlay.h"

namespace tv {

void TimerForSpin::Reflect(Reflector<TimerForSpin>& r) {
  TV_FIELD(r, timerText);
  r.Property("nextFreeTurn", [](TimerForSpin*) { return nextFreeTurn.ToString(); });
  r.Property("remainingTime", [](TimerForSpin* t) { return t->remainingTime.ToString(); });
  r.Property(
      "timeStamp", [](TimerForSpin* t) { return t->timeStamp.ToString(); },
      [](TimerForSpin* t, std::string s) { DateTime::TryParse(s, t->timeStamp); });
  r.Property(
      "isSpinActivated", [](TimerForSpin*) { return isSpinActivated; },
      [](TimerForSpin*, bool on) { SetSpinActivated(on); });
  TV_FIELD(r, SpinButton);
  TV_OP(r, ActivateFreeSpin);
}

void TimerForSpin::SetSpinActivated(bool on) {
  // The static flag outlives the component, so a reset to false is registered along with the
  // write.
  RegisterStaticReset("TimerForSpin::isSpinActivated", [] { isSpinActivated = false; });
  isSpinActivated = on;
}

void TimerForSpin::OnEnable() {
  if (!PlayerPrefs::HasKey("TIMER_KEY")) {
    // A first run starts a fresh 24-hour wait.
    timeStamp = DateTime::Now();
    return;
  }
  const std::string stored = PlayerPrefs::GetString("TIMER_KEY");
  if (!DateTime::TryParse(stored, timeStamp))  // leaves the zero date-time: a free spin at once
    Debug::Log(fmt::format(
        "TimerForSpin: stored TIMER_KEY \"{}\" cannot be read; a free spin is granted now",
        stored));
}

void TimerForSpin::Update() {
  // A wait begun five hours ago leaves 24 - 5 = 19 hours, written 19:00:00.
  remainingTime = nextFreeTurn - (DateTime::Now() - timeStamp);
  // A flag still raised from the last grant takes this branch too and is cleared, so a further
  // grant needs a later frame.
  if (remainingTime.ticks > 0 || isSpinActivated) {
    const std::string clock = fmt::format("{0:01d}:{1:02d}:{2:02d}", remainingTime.Hours(),
                                          remainingTime.Minutes(), remainingTime.Seconds());
    EnglishOverlay::Write(timerText, "اللفة المجانية التالية: " + clock,
                          "Next Free Spin: " + clock);
    SetSpinActivated(false);
  } else {
    EnglishOverlay::Write(timerText, "لفة مجانية متاحة", "One Free Spin Available");
    ActivateFreeSpin();
  }
}

void TimerForSpin::ActivateFreeSpin() {
  SetSpinActivated(true);
  // The new start must be set before the object is hidden, because OnDisable stores it.
  timeStamp = DateTime::Now();
  if (SpinButton) SpinButton->interactable = true;
  gameObject->SetActive(false);
}

void TimerForSpin::Store() {
  PlayerPrefs::SetString("TIMER_KEY", timeStamp.ToString());
  PlayerPrefs::Save();
}

void TimerForSpin::OnDisable() { Store(); }
void TimerForSpin::OnApplicationPause(bool) { Store(); }
void TimerForSpin::OnApplicationQuit() { Store(); }

}  // namespace tv
