/*
 * Checks a seven-day reward calendar: which day is on offer, what a claim pays and stores, how the
 * doubling video behaves and how the countdown runs. BuildMenu wires a timer to seven tiles and
 * the surrounding panels, and the fixture's Reopen plays a visit that ends and a later one that
 * begins on a shifted wall clock. State passes between visits through stored preferences, so a
 * test claims a day, reopens after a chosen interval and looks at the offer. Whether a day is due
 * depends on the wall clock since the last claim, while the displayed countdown keeps its own
 * stored time.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/monetisation/AdManager.h"
#include "game/profile/PlayerInventory.h"
#include "game/rewards/RewardTimer.h"
#include "platform/ads/AdSimulator.h"
#include "platform/analytics/MemoryAnalyticsSink.h"
#include "tests/testkit/TestWorld.h"

namespace tv {
namespace {

constexpr double kDay = 86400.0;

// The main menu's calendar with its seven day tiles and the panels around it.
struct Menu {
  Ref<RewardTimer> timer;
  std::vector<Ref<GameObject>> buttons, overlays;
  std::vector<Ref<Button>> tiles;
  std::vector<Ref<Text>> captions;
  Ref<GameObject> panel, rewpanel, profile, canvas;
  Ref<Text> timeText, rewText;

  // Needs both the claim object and the tile. activeSelf ignores hidden parents, so an offer is
  // recognised even while the calendar is closed, as on day 7.
  bool offered(int day) const { return buttons[day]->activeSelf() && tiles[day]->interactable; }
  int offeredCount() const {
    int n = 0;
    for (int d = 0; d < 7; ++d) n += offered(d);
    return n;
  }
};

Menu BuildMenu(float startingCountdown = 86400.0f) {
  World::ConstructionScope scope;
  Menu m;
  if (!PlayerInventory::Instance)
    GameObject::Create("PlayerInventory")->AddComponent<PlayerInventory>();
  if (!AdManager::Instance) GameObject::Create("AdManager")->AddComponent<AdManager>();
  GameObject* canvas = GameObject::Create("Canvas");
  GameObject* panel = GameObject::Create("DailyReward", canvas->transform());
  // Closed at first, so finding it open means the timer opened it.
  panel->SetActive(false);
  auto* timer = GameObject::Create("RewardTimer")->AddComponent<RewardTimer>();
  for (int d = 0; d < 7; ++d) {
    GameObject* tile = GameObject::Create("Day" + std::to_string(d + 1), panel->transform());
    auto* btn = tile->AddComponent<Button>();
    btn->interactable = false;
    GameObject* claim = GameObject::Create("Claim", tile->transform());
    claim->SetActive(false);
    auto* caption = GameObject::Create("Caption", tile->transform())->AddComponent<Text>();
    GameObject* overlay = GameObject::Create("Black", tile->transform());
    overlay->SetActive(false);
    // The four lists run in parallel: index d must mean the same day in each of them.
    timer->ClaimBtns.push_back(claim);
    timer->aCTIVATEDrEWARDiMG.push_back(btn);
    timer->Claimed.push_back(caption);
    timer->BlackClaimed.push_back(overlay);
    m.buttons.push_back(claim);
    m.tiles.push_back(btn);
    m.captions.push_back(caption);
    m.overlays.push_back(overlay);
  }
  GameObject* rewpanel = GameObject::Create("Rewpanel", canvas->transform());
  rewpanel->SetActive(false);
  GameObject* profile = GameObject::Create("Profile", canvas->transform());
  profile->SetActive(false);
  timer->ThisPanel = panel;
  timer->Rewpanel = rewpanel;
  timer->ProfilePanel = profile;
  timer->Canvas = canvas;
  timer->timeText = GameObject::Create("Time", panel->transform())->AddComponent<Text>();
  timer->RewText = GameObject::Create("RewText", rewpanel->transform())->AddComponent<Text>();
  // The full length of the wait; time stored by an earlier run is taken off it later.
  timer->timeRemaining = startingCountdown;
  m.timer = timer;
  m.panel = panel;
  m.rewpanel = rewpanel;
  m.profile = profile;
  m.canvas = canvas;
  m.timeText = timer->timeText;
  m.rewText = timer->RewText;
  return m;
}

struct RewardTimerTest : ::testing::Test {
  // Declared before the menu so that the menu's handles are destroyed first.
  test::TestWorld tw;
  Menu menu;

  void SetUp() override { menu = Open(); }
  Menu Open(float startingCountdown = 86400.0f) {
    Menu m = BuildMenu(startingCountdown);
    tw.StepFrames(1);
    return m;
  }
  // The player leaves the game and opens the menu again `seconds` later on the wall clock.
  void Reopen(double seconds, float startingCountdown = 86400.0f) {
    // The restart comes before the clock moves, so what is saved on leaving carries the old time.
    // The interval may be negative to set the clock back.
    tw.Restart();
    tw.AdvanceWall(seconds);
    menu = Open(startingCountdown);
  }
  int cash() { return PlayerInventory::Instance->GetCash(); }
  // Claims the day on offer through its button binding and declines the double reward.
  void ClaimAndDecline(int day) {
    // Both steps are called by operation name, as a button does. Declining closes the reward panel
    // without further pay.
    CallOperation(menu.timer.get(), "ClaimReward", Value(day));
    CallOperation(menu.timer.get(), "Nothanks");
  }
};

TEST_F(RewardTimerTest, first_menu_start_offers_day_one_and_opens_the_calendar_with_the_banner) {
  EXPECT_TRUE(menu.offered(0));
  EXPECT_EQ(menu.offeredCount(), 1);
  EXPECT_TRUE(menu.panel->activeSelf());
  // The countdown text stays off while a day is waiting to be claimed.
  EXPECT_FALSE(menu.timeText->enabled());
  tw.StepSeconds(2);  // the banner loads
  EXPECT_TRUE(AdManager::Instance->mrecShown());
  EXPECT_TRUE(menu.profile->activeSelf());  // shown until closed once
}

TEST_F(RewardTimerTest, claiming_a_day_pays_marks_it_and_stores_the_claim_time) {
  // Read before the claim with no step in between, so the stored time must match it exactly.
  const DateTime now = DateTime::Now();
  menu.timer->ClaimReward(0);
  EXPECT_EQ(cash(), 250);
  EXPECT_EQ(menu.rewText->text, "250");
  EXPECT_TRUE(menu.rewpanel->activeSelf());
  EXPECT_FALSE(menu.buttons[0]->activeSelf());
  EXPECT_FALSE(menu.tiles[0]->interactable);
  EXPECT_EQ(menu.captions[0]->text, "COLLECTED");
  EXPECT_TRUE(menu.overlays[0]->activeSelf());
  EXPECT_TRUE(menu.timeText->enabled());
  EXPECT_EQ(menu.timer->timeRemaining, 86400.0f);
  // Stored keys count days from 0 while the analytics event counts from 1, so this claim is Day0
  // here and Day1 there.
  EXPECT_EQ(PlayerPrefs::GetInt("Day0"), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("lastClaimedDay"), 0);
  EXPECT_EQ(PlayerPrefs::GetInt("clicked"), 0);
  EXPECT_EQ(PlayerPrefs::GetString("LastClaimed"), now.ToString());
  EXPECT_EQ(tw.analytics().Count("DailyRewardDay1Claimed"), 1);
  CallOperation(menu.timer.get(), "Nothanks");
  EXPECT_FALSE(menu.rewpanel->activeSelf());
}

TEST_F(RewardTimerTest, the_next_day_is_due_after_one_whole_day_and_only_one_day_is_offered) {
  struct Case {
    const char* name;
    double away;
    bool due;
  };
  const Case cases[] = {
      {"23 h 59 min", kDay - 60, false},
      {"24 h", kDay, true},
      {"five days", 5 * kDay, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts like a first launch, without claims from the case before.
    PlayerPrefs::DeleteAll();
    Reopen(0);
    ClaimAndDecline(0);
    Reopen(c.away);
    EXPECT_EQ(menu.offered(1), c.due);
    EXPECT_EQ(menu.offeredCount(), c.due ? 1 : 0);  // never more than the next day
    EXPECT_EQ(menu.panel->activeSelf(), c.due);
    EXPECT_EQ(menu.captions[0]->text, "COLLECTED");
    // The stored index moves when the next day becomes due, not when it is claimed, so it is
    // already 1 here before anyone takes day two.
    EXPECT_EQ(PlayerPrefs::GetInt("lastClaimedDay"), c.due ? 1 : 0);
    // Staying in the menu does not advance the calendar a second time.
    tw.StepSeconds(1);
    EXPECT_EQ(PlayerPrefs::GetInt("lastClaimedDay"), c.due ? 1 : 0);
  }
}

TEST_F(RewardTimerTest, a_day_comes_due_while_the_menu_stays_open) {
  ClaimAndDecline(0);
  // The clock passes the day without a restart, so the running timer itself has to notice it.
  tw.AdvanceWall(kDay);
  tw.StepFrames(2);
  EXPECT_TRUE(menu.offered(1));
  EXPECT_EQ(menu.timer->timeRemaining, 0.0f);
}

TEST_F(RewardTimerTest, a_week_of_claims_pays_each_day_grants_the_car_and_starts_over) {
  // Cash for the first six days only; the seventh gives the car and leaves the cash at the sum of
  // 5250.
  const int pays[] = {250, 500, 750, 1000, 1250, 1500};
  int expected = 0;
  for (int day = 0; day < 7; ++day) {
    SCOPED_TRACE(day + 1);
    if (day > 0) Reopen(kDay);
    ASSERT_TRUE(menu.offered(day));
    EXPECT_EQ(menu.panel->activeSelf(), day < 6);  // day 7 waits for the player to open it
    ClaimAndDecline(day);
    if (day < 6) {
      expected += pays[day];
      EXPECT_EQ(cash(), expected);
    }
  }
  EXPECT_EQ(menu.rewText->text, "Congrats : Car Charger");
  EXPECT_TRUE(PlayerInventory::Instance->IsCarBought("Car_Charger(Clone)"));
  // Day seven added nothing, so the total is still that of the six days before.
  EXPECT_EQ(cash(), expected);
  EXPECT_EQ(tw.analytics().Count("DailyRewardDay7Claimed"), 1);
  // The last claim clears the whole week at once, which is what lets day one come round again.
  for (int d = 0; d < 7; ++d) EXPECT_EQ(PlayerPrefs::GetInt("Day" + std::to_string(d)), 0);
  EXPECT_EQ(PlayerPrefs::GetInt("lastClaimedDay"), 0);

  // The new week obeys the same wait: a minute short of a day offers nothing, and the 60 s added
  // below complete it.
  Reopen(kDay - 60);
  EXPECT_EQ(menu.offeredCount(), 0);
  for (int d = 0; d < 7; ++d) EXPECT_NE(menu.captions[d]->text, "COLLECTED");
  Reopen(60);
  EXPECT_TRUE(menu.offered(0));
  EXPECT_EQ(menu.offeredCount(), 1);
}

TEST_F(RewardTimerTest, a_day_that_came_due_while_the_menu_was_open_is_offered_again_next_visit) {
  // Claims days one to six, so that the next one due is day seven, which does not open the
  // calendar by itself.
  for (int day = 0; day < 6; ++day) {
    if (day > 0) Reopen(kDay);
    ClaimAndDecline(day);
  }
  tw.AdvanceWall(kDay);
  tw.StepFrames(2);  // day 7 comes due while the menu is open
  EXPECT_TRUE(menu.offered(6));
  Reopen(60);
  EXPECT_FALSE(menu.panel->activeSelf());  // day 7 still waits for the player
  EXPECT_TRUE(menu.offered(6));
  // The day was counted when it came due in the open menu; the next visit must offer it without
  // counting it again.
  EXPECT_EQ(PlayerPrefs::GetInt("lastClaimedDay"), 6);  // advanced once
  ClaimAndDecline(6);
  EXPECT_TRUE(PlayerInventory::Instance->IsCarBought("Car_Charger(Clone)"));
}

TEST_F(RewardTimerTest, a_clock_set_back_before_the_claim_offers_nothing_until_a_day_past_it) {
  ClaimAndDecline(0);
  // The claim now lies in the future, so the time since it is negative and no day can be due.
  Reopen(-3 * kDay);
  EXPECT_EQ(menu.offeredCount(), 0);
  // Three days undo the step back and the rest reaches one second before a full day after the
  // claim.
  Reopen(3 * kDay + kDay - 1);  // a second short of a day after the claim
  EXPECT_EQ(menu.offeredCount(), 0);
  Reopen(1);
  EXPECT_TRUE(menu.offered(1));
}

TEST_F(RewardTimerTest, double_reward_pays_the_day_once_more_only_for_a_watched_video) {
  struct Case {
    const char* name;
    int day;
    RewardedOutcome outcome;
    int extra;
    const char* text;
    const char* event;
    bool closes;
  };
  const Case cases[] = {
      {"day 3 watched", 2, RewardedOutcome::Complete, 750, "1500", "DR_DoubleRewClaimedDay3", true},
      {"day 1 watched", 0, RewardedOutcome::Complete, 250, "500", "DR_DoubleRewClaimedDay1", true},
      {"closed early", 2, RewardedOutcome::Close, 0, "750", nullptr, false},
      {"failed", 2, RewardedOutcome::Fail, 0, "750", nullptr, false},
      {"no video", 2, RewardedOutcome::Unavailable, 0, "750", nullptr, false},
      {"after day 7", 6, RewardedOutcome::Complete, 0, "Congrats : Car Charger", nullptr, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerPrefs::DeleteAll();
    // Set before the restart, so the new session's ad manager loads its video under this outcome.
    tw.ads().settings.rewarded = c.outcome;
    Reopen(0);
    tw.StepSeconds(1);  // the ad manager has its video ready
    // Drops the events of earlier cases and of the start, leaving only what the claim and the
    // doubling record.
    tw.analytics().Clear();
    // Claims the chosen day directly, even when it is not the one on offer.
    menu.timer->ClaimReward(c.day);
    // Taken after the claim, so the difference below is the doubling alone: 750 more for day 3,
    // and nothing for day 7, whose prize is a car.
    const int afterClaim = cash();
    CallOperation(menu.timer.get(), "claimDouble");
    tw.StepSeconds(0.75f);  // the video plays and its call-back arrives
    EXPECT_EQ(cash(), afterClaim + c.extra);
    EXPECT_EQ(menu.rewText->text, c.text);
    int doubles = 0;
    // Adds up the events of all six cash days, so one recorded for the wrong day is caught as
    // well.
    for (int d = 1; d <= 6; ++d)
      doubles += tw.analytics().Count("DR_DoubleRewClaimedDay" + std::to_string(d));
    EXPECT_EQ(doubles, c.event ? 1 : 0);
    if (c.event) {
      EXPECT_EQ(tw.analytics().Count(c.event), 1);
    }
    // The panel closes a moment after a completed video and stays open after the other outcomes,
    // so the player can still decline.
    tw.StepSeconds(0.6f);
    EXPECT_EQ(menu.rewpanel->activeSelf(), !c.closes);
  }
}

TEST_F(RewardTimerTest, a_damaged_claim_date_restarts_the_wait_from_now_with_one_log_line) {
  ClaimAndDecline(0);
  PlayerPrefs::SetString("LastClaimed", "12/24/2026 3:00:00 AM");
  // Ten days would be more than enough if the date could be read, so an empty offer shows that the
  // wait began anew.
  Reopen(10 * kDay);
  EXPECT_EQ(menu.offeredCount(), 0);  // no free day
  EXPECT_EQ(tw.logs().Count("LastClaimed"), 1);
  EXPECT_EQ(PlayerPrefs::GetString("LastClaimed"), DateTime::Now().ToString());
  Reopen(kDay);  // and not locked for ever
  EXPECT_TRUE(menu.offered(1));
}

TEST_F(RewardTimerTest, countdown_resumes_from_its_start_minus_the_time_stored_last_run) {
  ClaimAndDecline(0);
  // About 500 steps of 0.02 s. Near 86400 a 32-bit float moves in units of 1/128 s, so each step
  // takes off 3/128 or 0.0234 s, and ten seconds cost about 11.7. The separately stored time
  // passed stays close to 10.
  tw.StepSeconds(10);
  const float passed = PlayerPrefs::GetFloat("Timepassed");
  EXPECT_NEAR(passed, 10.0f, 0.1f);
  // A 32-bit countdown near 86400 s loses part of each 0.02 s step to rounding.
  EXPECT_NEAR(menu.timer->timeRemaining, 86400.0f - 10.0f, 2.0f);
  // Three hours closed: the countdown does not count them, the due test does.
  Reopen(3 * 3600);
  EXPECT_NEAR(menu.timer->timeRemaining, 86400.0f - passed - 0.04f, 0.05f);
  // 86400 less about 10.04 s is 86389.96, shown as 23:59:49 with the fraction dropped.
  EXPECT_EQ(menu.timeText->text, "23:59:49");
  // Three hours away before and 21 now make a full day since the claim, so the day is due although
  // the countdown is far from zero.
  Reopen(kDay - 3 * 3600);
  EXPECT_TRUE(menu.offered(1));
}

TEST_F(RewardTimerTest, countdown_text_shows_hours_minutes_and_seconds) {
  struct Case {
    float t;
    const char* text;
  };
  // 3723.5 s split into 1 h, 2 min and 3 s. A full day shows as 24 hours rather than 00, and a
  // value just below zero is held at zero.
  const Case cases[] = {
      {3723.5f, "01:02:03"}, {86400.0f, "24:00:00"},
      {0.0f, "00:00:00"},    {180000.0f, "02:00:00"},  // 50 h: hours wrap at 48
      {59.0f, "00:00:59"},   {-0.01f, "00:00:00"},     // the step past zero
  };
  for (const Case& c : cases) {
    menu.timer->DisplayTime(c.t);
    EXPECT_EQ(menu.timeText->text, c.text) << c.t;
  }
}

TEST_F(RewardTimerTest, profile_panel_is_shown_until_closed_once) {
  EXPECT_TRUE(menu.profile->activeSelf());
  CallOperation(menu.timer.get(), "Profileoff");
  EXPECT_FALSE(menu.profile->activeSelf());
  EXPECT_EQ(PlayerPrefs::GetInt("Profile"), 1);
  EXPECT_EQ(tw.analytics().Count("Profile_Close_Pressed"), 1);
  // The closing was stored as a flag, so it outlasts the restart.
  Reopen(60);
  EXPECT_FALSE(menu.profile->activeSelf());
}

TEST_F(RewardTimerTest, a_claim_with_an_index_outside_the_week_changes_nothing) {
  // The indexes run from 0 to 6, so 7 is the first one outside. It must be refused before anything
  // is paid or stored, with a single error logged.
  menu.timer->ClaimReward(7);
  EXPECT_EQ(cash(), 0);
  EXPECT_FALSE(PlayerPrefs::HasKey("LastClaimed"));
  EXPECT_TRUE(menu.offered(0));
  EXPECT_EQ(tw.logs().ErrorCount(), 1);
}

TEST_F(RewardTimerTest, closing_the_calendar_shows_the_menu_and_asks_for_an_interstitial) {
  // Counted from here, so requests made while the menu started do not matter.
  const int before = tw.ads().interstitialRequests;
  CallOperation(menu.timer.get(), "closeDR");
  EXPECT_FALSE(menu.panel->activeSelf());
  EXPECT_TRUE(menu.canvas->activeSelf());
  EXPECT_EQ(tw.analytics().Count("DR_Close_Pressed"), 1);
  EXPECT_EQ(tw.ads().interstitialRequests, before + 1);
}

TEST_F(RewardTimerTest, quitting_stores_the_leave_time) {
  // Taken before the restart, because the leave time is written during it, in binary form as a
  // decimal string.
  const DateTime now = DateTime::Now();
  tw.Restart();
  EXPECT_EQ(PlayerPrefs::GetString("LeaveTimeData"), std::to_string(now.ToBinary()));
}

}  // namespace
}  // namespace tv
