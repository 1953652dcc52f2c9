#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/time/DateTime.h"

namespace tv {

class AdManager;
class Button;
class Text;

// The main menu's seven-day reward calendar, plus the menu duties that sit beside it: the profile
// panel shown until closed once, opening and closing the fortune wheel's panel, and the countdown
// text to the next reward. A day is due when at least one whole day has passed since the last
// claim (by the wall clock); only the next day in order is ever offered.
class RewardTimer : public MonoBehaviour {
  TV_CLASS(RewardTimer, MonoBehaviour)
 public:
  static void Reflect(Reflector<RewardTimer>& r);

  // Seven entries each, index 0 = day 1.
  std::vector<Ref<GameObject>> ClaimBtns;
  std::vector<Ref<Button>> aCTIVATEDrEWARDiMG;
  std::vector<Ref<Text>> Claimed;
  std::vector<Ref<GameObject>> BlackClaimed;
  Ref<GameObject> ThisPanel;
  Ref<GameObject> Rewpanel;
  Ref<GameObject> ProfilePanel;
  Ref<Text> timeText;
  Ref<Text> RewText;
  float timeRemaining = 86400.0f;
  DateTime currentDate;
  DateTime LastClaimed;
  DateTime oldDate;  // the zero date-time: never claimed
  int k = 0;
  Ref<GameObject> Canvas;
  Ref<GameObject> Fwheel;
  Ref<GameObject> CusCam;
  Ref<GameObject> Bflock;
  Ref<AdManager> handler;

  void Start() override;
  void FixedUpdate() override;
  void OnApplicationQuit() override;

  void Check();
  void ClaimedRewardDays();
  void activeCalimedOnes();
  void ClaimReward(int i);
  void ClaimedCheck(int x);
  void claimDouble();
  void claimDoubleAd();
  void DisplayTime(float timeToDisplay);
  void close();
  void closeDR();
  void SpinPanelOn();
  void SpinBack();
  void SpinPanelOFf();
  void Profileoff();
  void profileOffAd();
  void back();
  void Nothanks();
  void NothanksOff();

 private:
  bool Due() const;
  void OfferDay(int index);
  void MarkCollected(int index);
  // Refreshes the menu's cash displays.
  void GetCash();
  // `timeRemaining` less one fixed step.
  void Countdown(float step);
};

}  // namespace tv
