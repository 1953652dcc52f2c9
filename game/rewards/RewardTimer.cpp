/*
 * Runs a daily reward calendar from dates and flags kept in PlayerPrefs. Start loads the last
 * claim date and runs Check, which FixedUpdate repeats to count down and, once a whole day has
 * passed, to advance the stored day and offer it. ClaimReward marks the day, restarts the wait and
 * pays; claimDouble can then pay the same cash again after an ad. Whether a day is due comes from
 * oldDate and the wall clock, while timeRemaining just feeds the countdown text. The other methods
 * switch the profile, reward and wheel panels.
 */
#include "game/rewards/RewardTimer.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/core/World.h"
#include "engine/io/Debug.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/garage/UIManager.h"
#include "game/monetisation/AdManager.h"
#include "game/presentation/EnglishOverlay.h"
#include "game/profile/PlayerInventory.h"
#include "game/rewards/FortuneWheel.h"
#include "platform/analytics/Analytics.h"

namespace tv {
namespace {
constexpr int kDays = 7;
// Amounts for indices 0 to 5. Index 6 gives a car instead and has no entry, so each lookup needs a
// check below 6.
constexpr int kDayCash[6] = {250, 500, 750, 1000, 1250, 1500};
constexpr float kOneDay = 86400.0f;

std::string DayKey(int i) { return "Day" + std::to_string(i); }

void SetShown(const Ref<GameObject>& go, bool shown) {
  if (go) go->SetActive(shown);
}

// Null for an index outside the list, so a scene with fewer entries loses that widget and not the
// whole claim.
template <class T>
T* At(const std::vector<Ref<T>>& list, int i) {
  return i >= 0 && i < static_cast<int>(list.size()) ? list[i].get() : nullptr;
}

// At least two digits, as the "00" format writes them.
std::string TwoDigits(double v) { return fmt::format("{:02d}", static_cast<long long>(v)); }

// Dates are passed to scenes and scripts in their stored text form.
std::string DateText(const DateTime& d) { return d.ToString(); }
DateTime ParseDate(const std::string& s) {
  DateTime d;
  DateTime::TryParse(s, d);
  return d;
}
}  // namespace

void RewardTimer::Reflect(Reflector<RewardTimer>& r) {
  TV_FIELD(r, ClaimBtns);
  TV_FIELD(r, aCTIVATEDrEWARDiMG);
  TV_FIELD(r, Claimed);
  TV_FIELD(r, BlackClaimed);
  TV_FIELD(r, ThisPanel);
  TV_FIELD(r, Rewpanel);
  TV_FIELD(r, ProfilePanel);
  TV_FIELD(r, timeText);
  TV_FIELD(r, RewText);
  TV_FIELD(r, timeRemaining);
  r.Property(
      "currentDate", [](RewardTimer* t) { return DateText(t->currentDate); },
      [](RewardTimer* t, std::string s) { t->currentDate = ParseDate(s); });
  r.Property(
      "LastClaimed", [](RewardTimer* t) { return DateText(t->LastClaimed); },
      [](RewardTimer* t, std::string s) { t->LastClaimed = ParseDate(s); });
  r.Property(
      "oldDate", [](RewardTimer* t) { return DateText(t->oldDate); },
      [](RewardTimer* t, std::string s) { t->oldDate = ParseDate(s); });
  TV_FIELD(r, k);
  TV_FIELD(r, Canvas);
  TV_FIELD(r, Fwheel);
  TV_FIELD(r, CusCam);
  TV_FIELD(r, Bflock);
  TV_FIELD(r, handler);
  TV_OP(r, Check);
  TV_OP(r, ClaimedRewardDays);
  TV_OP(r, activeCalimedOnes);
  TV_OP(r, ClaimReward);
  TV_OP(r, ClaimedCheck);
  TV_OP(r, claimDouble);
  TV_OP(r, claimDoubleAd);
  TV_OP(r, DisplayTime);
  TV_OP(r, close);
  TV_OP(r, closeDR);
  TV_OP(r, SpinPanelOn);
  TV_OP(r, SpinBack);
  TV_OP(r, SpinPanelOFf);
  TV_OP(r, Profileoff);
  TV_OP(r, profileOffAd);
  TV_OP(r, back);
  TV_OP(r, Nothanks);
  TV_OP(r, NothanksOff);
}

void RewardTimer::Start() {
  handler = FindObjectOfType<AdManager>();
  if (PlayerPrefs::GetInt("Profile") == 0) {
    SetShown(ProfilePanel, true);
    if (handler) handler->showingMRECBanner();
  } else {
    SetShown(ProfilePanel, false);
  }
  // Resumes from the seconds Countdown saved last: with 3600 saved, 86400 - 3600 leaves 82800,
  // shown as 23:00:00.
  timeRemaining -= PlayerPrefs::GetFloat("Timepassed");

  // The date must be loaded before Check runs: with oldDate still zero, the next day would count
  // as due and the calendar could advance early.
  const std::string stored = PlayerPrefs::GetString("LastClaimed");
  if (!stored.empty()) {
    DateTime parsed;
    if (DateTime::TryParse(stored, parsed)) {
      oldDate = parsed;
      LastClaimed = parsed;
    } else {
      // A damaged date neither hands out a day at once nor locks the calendar: the wait for the
      // next day starts over from now.
      oldDate = DateTime::Now();
      LastClaimed = oldDate;
      PlayerPrefs::SetString("LastClaimed", LastClaimed.ToString());
      Debug::Log(fmt::format(
          "RewardTimer: stored LastClaimed \"{}\" cannot be read; the next day is due one day "
          "from now",
          stored));
    }
  }
  // Check goes first because it may advance lastClaimedDay. With index 2 claimed over a day ago it
  // stores 3, and ClaimedRewardDays then opens the panel for 3, not for the collected 2.
  Check();
  ClaimedRewardDays();
  activeCalimedOnes();
}

void RewardTimer::FixedUpdate() { Check(); }

void RewardTimer::OnApplicationQuit() {
  PlayerPrefs::SetString("LeaveTimeData", std::to_string(DateTime::Now().ToBinary()));
}

// Whole days count: 23 hours 59 minutes gives 0, 24 hours gives 1.
bool RewardTimer::Due() const { return (DateTime::Now() - oldDate).Days() > 0; }

// Check repeats this on each fixed step while a day is due, so it must stay harmless to call
// again.
void RewardTimer::OfferDay(int index) {
  if (GameObject* btn = At(ClaimBtns, index)) btn->SetActive(true);
  if (Button* tile = At(aCTIVATEDrEWARDiMG, index)) tile->interactable = true;
}

void RewardTimer::MarkCollected(int index) {
  EnglishOverlay::Write(At(Claimed, index), "تم الاستلام", "COLLECTED");
  if (GameObject* overlay = At(BlackClaimed, index)) overlay->SetActive(true);
}

void RewardTimer::GetCash() {
  if (UIManager::Instance) UIManager::Instance->GetCash();
}

// The caller sets currentDate first, since the saved seconds are measured from it. Once
// timeRemaining reaches zero, both the saving and the text stop.
void RewardTimer::Countdown(float step) {
  const TimeSpan span = currentDate - oldDate;
  if (timeRemaining > 0) {
    timeRemaining -= step;
    PlayerPrefs::SetFloat("Timepassed", static_cast<float>(span.TotalSeconds()));
    DisplayTime(timeRemaining);
  }
}

void RewardTimer::Check() {
  currentDate = DateTime::Now();
  Countdown(Time::fixedDeltaTime);
  const bool due = (currentDate - oldDate).Days() > 0;
  // Day0 tells a running round from a fresh one, which lastClaimedDay cannot: 0 there means either
  // day 1 collected or nothing collected yet. A running round moves on to the day after the stored
  // one; a fresh round offers the stored day itself.
  if (PlayerPrefs::GetInt("Day0") == 1) {
    if (!due) return;
    timeRemaining = 0;
    if (PlayerPrefs::GetInt("clicked") == 1) {
      // Already advanced (perhaps by an earlier visit of the menu that was open when the day came
      // due): offer it again, or a day 7 that start-up does not offer could never be claimed.
      const int day = PlayerPrefs::GetInt("lastClaimedDay");
      if (day <= 6) OfferDay(day);
      return;
    }
    // The clicked flag limits this to one advance per claim. After five days away with index 1
    // collected, the offer is index 2 and stays there until it is claimed.
    const int next = PlayerPrefs::GetInt("lastClaimedDay") + 1;
    PlayerPrefs::SetInt("lastClaimedDay", next);
    if (next <= 6) OfferDay(next);
    PlayerPrefs::SetInt("clicked", 1);
  } else if (due) {
    OfferDay(PlayerPrefs::GetInt("lastClaimedDay"));
  }
}

void RewardTimer::ClaimedRewardDays() {
  const int day = PlayerPrefs::GetInt("lastClaimedDay");
  // Index 6 does not open the panel at start-up; Check still makes its button available.
  if (day > 5 || !Due()) return;
  OfferDay(day);
  SetShown(ThisPanel, true);
  if (timeText) timeText->SetEnabled(false);
  if (handler) handler->showingMRECBanner();
}

void RewardTimer::activeCalimedOnes() {
  for (int i = 0; i < kDays; ++i)
    if (PlayerPrefs::GetInt(DayKey(i)) == 1) MarkCollected(i);
}

void RewardTimer::ClaimReward(int i) {
  if (i < 0 || i >= kDays) {
    // A button with a wrong index in the scene: claim nothing, keep the calendar as it is.
    Debug::LogError(fmt::format("RewardTimer: ClaimReward day index {} is not 0..6", i));
    GetCash();
    return;
  }
  // Kept for claimDoubleAd, which pays this day's amount again.
  k = i;
  PlayerPrefs::SetInt(DayKey(i), 1);
  if (Button* tile = At(aCTIVATEDrEWARDiMG, i)) tile->interactable = false;
  MarkCollected(i);
  // Lets Check advance once more when the next day comes due.
  PlayerPrefs::SetInt("clicked", 0);
  LastClaimed = DateTime::Now();
  PlayerPrefs::SetString("LastClaimed", LastClaimed.ToString());
  if (timeText) timeText->SetEnabled(true);
  timeRemaining = kOneDay;
  // The stored day is 6 when day 7 is claimed. It goes back to 0 and the seven flags are cleared,
  // so after the next wait Check takes its fresh-round branch and offers day 1.
  if (PlayerPrefs::GetInt("lastClaimedDay") > 5) {
    PlayerPrefs::SetInt("lastClaimedDay", 0);
    for (int d = 0; d < kDays; ++d) PlayerPrefs::SetInt(DayKey(d), 0);
  } else {
    PlayerPrefs::SetInt("lastClaimedDay", i);
  }
  // Moves oldDate to now, which ends the due state in this session; the date saved above does the
  // same for the next start.
  ClaimedCheck(i);

  PlayerInventory* inv = PlayerInventory::Instance.get();
  if (i < 6) {
    EnglishOverlay::Write(RewText, std::to_string(kDayCash[i]), std::to_string(kDayCash[i]));
    SetShown(Rewpanel, true);
    if (inv) inv->UpdateCash(kDayCash[i]);
    Analytics::LogEvent(fmt::format("DailyRewardDay{}Claimed", i + 1));
  } else {
    EnglishOverlay::Write(RewText, "مبروك: شاحن السيارة", "Congrats : Car Charger");
    SetShown(Rewpanel, true);
    if (inv) inv->BuyCar("Car_Charger");
    Analytics::LogEvent("DailyRewardDay7Claimed");
  }
  GetCash();
}

void RewardTimer::ClaimedCheck(int x) {
  oldDate = DateTime::Now();
  if (GameObject* btn = At(ClaimBtns, x)) btn->SetActive(false);
}

void RewardTimer::claimDouble() {
  if (!handler) return;
  Ref<RewardTimer> self(this);
  // The ad can finish after this menu has gone, hence the test of self before the call.
  handler->ShowRewardedAd([self] {
    if (self) self->claimDoubleAd();
  });
}

void RewardTimer::claimDoubleAd() {
  // ClaimReward has already paid the amount once, so this adds it once more and shows the sum:
  // index 2 shows 1500 and adds 750. Index 6 has no cash to double.
  if (k >= 0 && k < 6) {
    EnglishOverlay::Write(RewText, std::to_string(kDayCash[k] * 2),
                          std::to_string(kDayCash[k] * 2));
    if (PlayerInventory* inv = PlayerInventory::Instance.get()) inv->UpdateCash(kDayCash[k]);
    Analytics::LogEvent(fmt::format("DR_DoubleRewClaimedDay{}", k + 1));
  }
  GetCash();
  Invoke("NothanksOff", 0.5f);
}

void RewardTimer::DisplayTime(float timeToDisplay) {
  // The last step of a countdown can go a little below zero: it reads as zero, not "-01:-01:-01".
  const double t = timeToDisplay > 0 ? timeToDisplay : 0.0;
  // Hours wrap at 48, not 24, so a full wait of 86400 reads 24:00:00; 3661.5 reads 01:01:01.
  const double hours = std::floor(std::fmod(t / 3600.0, 48.0));
  const double minutes = std::floor(std::fmod(t / 60.0, 60.0));
  const double seconds = std::floor(std::fmod(t, 60.0));
  if (timeText)
    timeText->text = TwoDigits(hours) + ":" + TwoDigits(minutes) + ":" + TwoDigits(seconds);
}

void RewardTimer::close() {
  SetShown(ThisPanel, false);
  SetShown(Canvas, true);
  Analytics::LogEvent("DR_Close_Pressed");
}

void RewardTimer::closeDR() {
  close();
  if (handler) handler->ShowInterstitial();
}

// SpinBack reverses these four switches, so a panel added here needs its counterpart there.
void RewardTimer::SpinPanelOn() {
  SetShown(Canvas, false);
  SetShown(Fwheel, true);
  SetShown(CusCam, false);
  SetShown(Bflock, false);
  if (FortuneWheel* wheel = FortuneWheel::Get()) wheel->True();
  Analytics::LogEvent("Spin_On_Pressed");
}

void RewardTimer::SpinBack() {
  PlayerPrefs::SetInt("Spinwheel", 1);
  SetShown(Canvas, true);
  SetShown(Fwheel, false);
  SetShown(CusCam, true);
  SetShown(Bflock, true);
  if (FortuneWheel* wheel = FortuneWheel::Get()) wheel->False();
  Analytics::LogEvent("Spin_Close_Pressed");
}

void RewardTimer::SpinPanelOFf() {
  SpinBack();
  if (handler) handler->ShowInterstitial();
}

void RewardTimer::Profileoff() { profileOffAd(); }

void RewardTimer::profileOffAd() {
  SetShown(ProfilePanel, false);
  // Start reads this flag and keeps the panel hidden once it is 1.
  PlayerPrefs::SetInt("Profile", 1);
  Analytics::LogEvent("Profile_Close_Pressed");
}

void RewardTimer::back() {
  if (handler) handler->ShowInterstitial();
}

void RewardTimer::Nothanks() { NothanksOff(); }

void RewardTimer::NothanksOff() { SetShown(Rewpanel, false); }

}  // namespace tv
