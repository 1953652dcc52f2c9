/*
 * Builds a prize wheel in a simulated world and checks how a turn is paid for, where it stops and
 * what it pays. BuildWheel wires the objects by hand, the fixture repeats that before each test,
 * and its helpers step simulated time until the wheel is idle and read the winning sector from the
 * wheel's angle. Tests start turns through clicks or direct calls, then compare preferences, cash,
 * texts and visibility. Spins, the countdown's start and cash live outside the panel, so tests set
 * the keys they depend on before acting. A derived fixture adds restarts and jumps of the wall
 * clock.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/io/NumberFormat.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/io/Random.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMesh.h"
#include "game/monetisation/AdManager.h"
#include "game/profile/PlayerInventory.h"
#include "game/rewards/DotForSound.h"
#include "game/rewards/FortuneWheel.h"
#include "game/rewards/FortuneWheelConfig.h"
#include "game/rewards/TimerForSpin.h"
#include "game/rewards/WheelPart.h"
#include "platform/ads/AdSimulator.h"
#include "platform/analytics/MemoryAnalyticsSink.h"
#include "tests/testkit/TestWorld.h"

namespace tv {
namespace {

// Sector 2 "Duck", 5 "Double Reward" and 7 "Free Spin" pay nothing; the rest pay cash.
const std::vector<int> kPrizes = {100, 200, 0, 300, 400, 0, 500, 0, 600, 700, 800, 1000};

// Handles to the objects the tests inspect. BuildWheel fills them by position, so the field order
// matters.
struct Wheel {
  Ref<FortuneWheel> wheel;
  Ref<FortuneWheelConfig> config;
  Ref<TimerForSpin> timer;
  Ref<Transform> rotator;
  Ref<Button> spin;
  Ref<GameObject> ad, back, particles;
  Ref<Text> remaining, coins, selected, timerText;
};

// The wheel's sectors are narrow trigger boxes 1.5..2.5 from the hub; the pointer is a thin bar
// above it, and the pegs sit on the rim between sectors where only the pointer reaches them.
Wheel BuildWheel(const std::vector<int>& prizes = kPrizes, int cost = 0) {
  // Stays open until the function returns, so every reference below is wired inside it.
  World::ConstructionScope scope;
  Wheel w;
  // Some tests build a second wheel in the same world, so the inventory and the ad manager are
  // created only when absent. The second wheel then works with the same cash.
  if (!PlayerInventory::Instance)
    GameObject::Create("PlayerInventory")->AddComponent<PlayerInventory>();
  if (!AdManager::Instance) GameObject::Create("AdManager")->AddComponent<AdManager>();
  GameObject* panel = GameObject::Create("WheelPanel");
  auto* config = panel->AddComponent<FortuneWheelConfig>();
  config->prizes = prizes;
  auto* wheel = panel->AddComponent<FortuneWheel>();
  wheel->cost = cost;
  GameObject* rotator = GameObject::Create("Wheel", panel->transform());
  // Sectors hang under Parts and pegs directly under the rotator. Both turn with the wheel, but
  // only the sectors are children of the transform handed over as wheelPartsParent.
  GameObject* parts = GameObject::Create("Parts", rotator->transform());
  for (size_t i = 0; i < prizes.size(); ++i) {
    GameObject* part = GameObject::Create("Part" + std::to_string(i), parts->transform());
    auto* wp = part->AddComponent<WheelPart>();
    wp->valueText = GameObject::Create("Value", part->transform())->AddComponent<TextMesh>();
    auto* box = part->AddComponent<BoxCollider2D>();
    box->isTrigger = true;
    box->size = {0.5f, 1};
    box->offset = {0, 2};
    GameObject* peg = GameObject::Create("Peg" + std::to_string(i), rotator->transform());
    // Half a step past the sector centre: peg 0 is at 15 degrees, about (-0.71, 2.66). The step is
    // fixed at 30 degrees, which fits twelve prizes and does not follow prizes.size().
    const float a = (static_cast<float>(i) + 0.5f) * 30.0f * 3.14159265f / 180.0f;
    peg->transform()->SetLocalPosition({-2.75f * std::sin(a), 2.75f * std::cos(a), 0});
    peg->AddComponent<CircleCollider2D>()->radius = 0.1f;
    peg->AddComponent<DotForSound>();
  }
  GameObject* pointer = GameObject::Create("Pointer", panel->transform());
  // The bar spans 2.0 to 2.9 from the hub, so it overlaps the sector boxes, which end at 2.5, as
  // well as the pegs, which cover 2.65 to 2.85.
  pointer->transform()->SetLocalPosition({0, 2.45f, 0});
  pointer->AddComponent<BoxCollider2D>()->size = {0.1f, 0.9f};
  auto* spin = GameObject::Create("SpinBtn", panel->transform())->AddComponent<Button>();
  GameObject* ad = GameObject::Create("Ad", spin->gameObject->transform());
  GameObject* back = GameObject::Create("BackBtn", panel->transform());
  GameObject* particles = GameObject::Create("WinParticles", panel->transform());
  particles->AddComponent<ParticleSystem>();
  // Hidden from the start, so a test that finds it active knows the payout switched it on.
  particles->SetActive(false);
  GameObject* timerObj = GameObject::Create("Timer", panel->transform());
  auto* timerText = timerObj->AddComponent<Text>();
  auto* timer = timerObj->AddComponent<TimerForSpin>();
  timer->timerText = timerText;
  timer->SpinButton = spin;
  wheel->spinButton = spin;
  wheel->coinsText = GameObject::Create("Coins", panel->transform())->AddComponent<Text>();
  wheel->selectedText = GameObject::Create("Selected", panel->transform())->AddComponent<Text>();
  wheel->remainigs = GameObject::Create("Remaining", panel->transform())->AddComponent<Text>();
  wheel->timer4Spin = timer;
  wheel->wheelToRotate = rotator->transform();
  wheel->wheelPartsParent = parts->transform();
  wheel->winParticles = particles->GetComponent<ParticleSystem>();
  wheel->Ad = ad;
  wheel->backbtn = back;
  // Positional, in the order of Wheel's fields. Three neighbours are GameObjects and the last four
  // are Texts, so swapping two of the same type would still compile and make the tests read the
  // wrong object.
  w = {wheel,
       config,
       timer,
       rotator->transform(),
       spin,
       ad,
       back,
       particles,
       wheel->remainigs,
       wheel->coinsText,
       wheel->selectedText,
       timerText};
  return w;
}

struct FortuneWheelTest : ::testing::Test {
  // Declared before the wheel so that it is destroyed after it: the handles in w go first, while
  // the world still exists.
  test::TestWorld tw;
  Wheel w;

  void SetUp() override {
    // Must come before BuildWheel, because the first frames already turn the stored count into the
    // remaining-spins text.
    PlayerPrefs::SetInt("SpinAvail", 1);  // what the first launch writes
    w = BuildWheel();
    tw.StepFrames(2);
  }
  int cash() { return PlayerInventory::Instance->GetCash(); }
  // The sector whose centre is under the pointer at the wheel's angle.
  int SectorAtPointer() {
    // Rounding accepts a small error in the angle, and the remainder folds a full turn back to the
    // start: 359 degrees / 30 is 11.97, rounds to 12 and gives sector 0. It holds for twelve
    // prizes only.
    const float z = w.rotator->localEulerAngles().z;
    return static_cast<int>(std::lround(z / w.wheel->anglePerReward)) % 12;
  }
  // Waits for both conditions, since the turn's end and the button's release are separate states.
  // On reaching the limit it returns without failing, so the caller's own expectations must notice
  // a stuck wheel. The default 20 s exceeds the longest turn of 10 s plus 2.5 s of particles.
  void RunUntilIdle(float limit = 20) {
    for (float t = 0; t < limit && (w.wheel->spinning || !w.spin->interactable); t += 0.1f)
      tw.StepSeconds(0.1f);
  }
};

// The seed is not fixed, so the landing sector is unknown in advance and the expected values are
// worked out from it afterwards.
TEST_F(FortuneWheelTest, first_launch_spends_the_one_available_spin_then_asks_for_a_video) {
  EXPECT_EQ(w.remaining->text, "Remaining Spins :1");
  EXPECT_FALSE(w.ad->activeSelf());
  EXPECT_EQ(w.wheel->anglePerReward, 30.0f);
  ASSERT_TRUE(w.spin->Click());
  EXPECT_EQ(PlayerPrefs::GetInt("SpinAvail"), 0);
  EXPECT_TRUE(w.wheel->spinning);
  EXPECT_FALSE(w.spin->interactable);
  EXPECT_FALSE(w.back->activeSelf());
  EXPECT_EQ(tw.analytics().Count("OnclickSpin_Pressed"), 1);
  RunUntilIdle();
  const int sector = SectorAtPointer();
  // Sector 5 adds two spins and sector 7 adds one. The single spin was already spent at the click,
  // so these are also the final counts.
  const int extra = sector == 5 ? 2 : sector == 7 ? 1 : 0;
  EXPECT_EQ(PlayerPrefs::GetInt("SpinAvail"), extra);
  EXPECT_EQ(w.remaining->text, "Remaining Spins :" + std::to_string(extra));
  // The ad mark on the button stands for an empty count: it is hidden while a spin is left and
  // shown at zero.
  EXPECT_EQ(w.ad->activeSelf(), extra == 0);
  EXPECT_TRUE(w.back->activeSelf());
  EXPECT_EQ(w.selected->text, "");
}

TEST_F(FortuneWheelTest, every_spin_pays_the_sector_it_stops_under_the_pointer) {
  // One seed per stop angle: the spin's draw is the first after seeding.
  unsigned seedFor[12] = {};
  // Tries seeds upwards and keeps the first one for each result. Zero marks an empty slot, which
  // is why seeds start at 1, and found grows only when a slot is filled, so repeats do not end the
  // search early.
  for (unsigned seed = 1, found = 0; found < 12; ++seed) {
    Random::InitState(seed);
    unsigned& slot = seedFor[Random::Range(0, 12)];
    if (!slot) slot = seed, ++found;
  }
  w.config->duration = 2;  // shorter turns; the landing does not depend on their length
  for (int draw = 0; draw < 12; ++draw) {
    // Reset on every pass, because sectors 5 and 7 leave spins behind that would spoil the exact
    // count checked below.
    PlayerPrefs::SetInt("SpinAvail", 1);
    const int before = cash();
    // Seeded directly before the click; another draw in between would shift the sequence and
    // change the sector.
    Random::InitState(seedFor[draw]);
    ASSERT_TRUE(w.spin->Click());
    RunUntilIdle();
    const int sector = SectorAtPointer();
    SCOPED_TRACE("draw " + std::to_string(draw) + " sector " + std::to_string(sector));
    EXPECT_EQ(sector, draw);  // twelve sectors, pointer at 0: the draw names the sector
    EXPECT_EQ(w.wheel->SelectedReward(), 0);  // cleared after the payout
    EXPECT_EQ(cash(), before + kPrizes[sector]);
    const int extra = sector == 5 ? 2 : sector == 7 ? 1 : 0;
    EXPECT_EQ(PlayerPrefs::GetInt("SpinAvail"), extra);
    if (extra || sector == 2)
      tw.StepSeconds(1.6f);  // the count-up of the cash text outlives a payout made at once
    EXPECT_EQ(w.coins->text, FormatThousands(before + kPrizes[sector]));
  }
}

// Skips the turn and starts the payout coroutine by name with a chosen sector, so each kind of
// payout is checked without hunting for a seed.
TEST_F(FortuneWheelTest, special_sectors_pay_at_once_and_cash_sectors_after_2_5_s_of_particles) {
  struct Case {
    int sector;
    int spinsAdded;
    bool particles;
  };
  const Case cases[] = {{2, 0, false}, {5, 2, false}, {7, 1, false}, {3, 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sector);
    // From zero, the count after the payout equals the number of spins added.
    PlayerPrefs::SetInt("SpinAvail", 0);
    const int before = cash();
    w.wheel->spinning = true;
    w.wheel->SetSelectedReward(c.sector);
    w.wheel->StartCoroutine("ShowHideParticles");
    // No time has been stepped yet, so this checks what the coroutine does before its first wait.
    EXPECT_EQ(w.particles->activeSelf(), c.particles);
    if (c.particles) {
      // 2.4 s lies just before the 2.5 s payout and the further 0.2 s just after it, so the two
      // steps bracket the moment.
      tw.StepSeconds(2.4f);
      EXPECT_EQ(cash(), before);
      EXPECT_TRUE(w.wheel->spinning);
      tw.StepSeconds(0.2f);
      EXPECT_FALSE(w.particles->activeSelf());
    }
    EXPECT_EQ(cash(), before + kPrizes[c.sector]);
    EXPECT_EQ(PlayerPrefs::GetInt("SpinAvail"), c.spinsAdded);
    EXPECT_FALSE(w.wheel->spinning);
    EXPECT_TRUE(w.spin->interactable);
    EXPECT_TRUE(w.back->activeSelf());
  }
}

// The index is limited to 0..11, so 40 becomes 11 and -3 becomes 0. It is stored even when the
// wheel is idle; only the label depends on spinning, as the last case shows.
TEST_F(FortuneWheelTest, the_pointer_label_names_special_sectors_only_while_spinning) {
  struct Case {
    int value;
    bool spinning;
    const char* label;
    int index;
  };
  const Case cases[] = {
      {5, true, "Double Reward", 5}, {2, true, "Duck", 2},    {7, true, "Free Spin", 7},
      {11, true, "1,000", 11},       {40, true, "1,000", 11},  // limited to the last prize
      {-3, true, "100", 0},          {5, false, "", 5},
  };
  for (const Case& c : cases) {
    w.wheel->spinning = c.spinning;
    w.wheel->SetSelectedReward(c.value);
    EXPECT_EQ(w.selected->text, c.label) << c.value;
    EXPECT_EQ(w.wheel->SelectedReward(), c.index) << c.value;
  }
  w.wheel->spinning = false;
}

TEST_F(FortuneWheelTest, no_second_turn_while_the_wheel_turns) {
  ASSERT_TRUE(w.spin->Click());
  tw.StepSeconds(0.5f);
  EXPECT_FALSE(w.spin->Click());  // not pressable during a turn
  // Three spins in stock, so a turn that does not start cannot be blamed on an empty count.
  PlayerPrefs::SetInt("SpinAvail", 3);
  w.wheel->Spin1();  // a video that ends late, during the turn
  tw.StepSeconds(0.1f);
  EXPECT_TRUE(w.wheel->spinning);
  int payouts = 0;
  int last = cash();
  for (int i = 0; i < 200 && (w.wheel->spinning || !w.spin->interactable); ++i) {
    tw.StepSeconds(0.1f);
    if (cash() != last) ++payouts, last = cash();
  }
  // The landing is random and a special sector pays no cash, so zero changes are as valid as one.
  // Two would mean a second turn was paid.
  EXPECT_LE(payouts, 1);
  EXPECT_FALSE(w.wheel->spinning);
  // Longer than the longest turn of 10 s, giving a postponed one the time to show itself.
  tw.StepSeconds(12);
  EXPECT_FALSE(w.wheel->spinning);  // nothing queued
}

TEST_F(FortuneWheelTest,
       with_no_spins_left_a_watched_video_pays_the_turn_and_a_declined_one_nothing) {
  struct Case {
    RewardedOutcome outcome;
    bool spins;
  };
  const Case cases[] = {{RewardedOutcome::Complete, true},
                        {RewardedOutcome::Close, false},
                        {RewardedOutcome::Fail, false},
                        {RewardedOutcome::Unavailable, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.outcome));
    // Needed on every pass: the paid turn in the first case may land on a sector that adds spins,
    // and the next case would then not ask for a video.
    PlayerPrefs::SetInt("SpinAvail", 0);
    tw.ads().settings.rewarded = c.outcome;
    const int requests = tw.ads().rewardedRequests;
    w.wheel->onClickSpinNow();
    EXPECT_EQ(PlayerPrefs::GetInt("SpinAvail"), 0);
    // The comparison adds 1 or 0: a video that is shown counts as a request whatever its outcome,
    // an unavailable one does not.
    EXPECT_EQ(tw.ads().rewardedRequests, requests + (c.outcome != RewardedOutcome::Unavailable));
    tw.StepSeconds(0.7f);
    EXPECT_EQ(w.wheel->spinning, c.spins);
    RunUntilIdle();
  }
}

TEST_F(FortuneWheelTest, a_cost_above_the_cash_spends_the_spin_without_a_turn_unless_it_is_free) {
  // The old panel is destroyed and a frame stepped before the new one is built, so two wheels do
  // not run side by side.
  Destroy(w.wheel->gameObject);
  tw.StepFrames(1);
  w = BuildWheel(kPrizes, 1'000'000);
  tw.StepFrames(2);
  PlayerPrefs::SetInt("SpinAvail", 1);
  w.wheel->onClickSpinNow();
  // The spin is taken before the cost is checked, so it is gone even though the wheel stays still.
  EXPECT_EQ(PlayerPrefs::GetInt("SpinAvail"), 0);
  EXPECT_FALSE(w.wheel->spinning);
  TimerForSpin::SetSpinActivated(true);  // a granted free spin ignores the cost
  w.wheel->SpinAfterAd();
  EXPECT_TRUE(w.wheel->spinning);
  // The grant is consumed as the turn starts, so it cannot pay for a second one.
  EXPECT_FALSE(TimerForSpin::isSpinActivated);
}

// 360 / 7 is 51.43 and the fraction is dropped. Seven steps of 51 cover 357 degrees, which leaves
// 3 degrees over after the last sector.
TEST_F(FortuneWheelTest, seven_prizes_leave_a_gap_of_51_degrees_per_sector) {
  Destroy(w.wheel->gameObject);
  tw.StepFrames(1);
  w = BuildWheel({10, 20, 30, 40, 50, 60, 70});
  tw.StepFrames(1);
  EXPECT_EQ(w.wheel->anglePerReward, 51.0f);
  EXPECT_EQ(w.wheel->wheelParts.size(), 7u);
  Transform* parts = w.wheel->wheelPartsParent.get();
  // Parts are laid out in the negative direction: part 3 is at -3 * 51 = -153, read back as 207.
  EXPECT_NEAR(parts->GetChild(3)->localEulerAngles().z, 360 - 153, 0.01);
  auto* part = parts->GetChild(4)->gameObject->GetComponent<WheelPart>();
  EXPECT_EQ(part->myIndex, 4);
  EXPECT_EQ(part->valueText->text, "50");
}

TEST_F(FortuneWheelTest, ticks_play_on_five_sources_and_a_sixth_at_once_is_dropped) {
  // The one-second clip outlasts the whole loop of calls, so no source is free again when the
  // sixth arrives. After 1.1 s all have ended and a single new tick plays.
  auto clip = AudioClip::Create("Tick", 1.0f);
  w.config->tingSound = clip.get();
  EXPECT_EQ(w.wheel->audSource.size(), 5u);
  for (int i = 0; i < 6; ++i) w.wheel->PlayHitClip();
  int playing = 0;
  for (auto& src : w.wheel->audSource) playing += src->isPlaying();
  EXPECT_EQ(playing, 5);
  tw.StepSeconds(1.1f);
  w.wheel->PlayHitClip();
  playing = 0;
  for (auto& src : w.wheel->audSource) playing += src->isPlaying();
  EXPECT_EQ(playing, 1);
}

TEST_F(FortuneWheelTest, pegs_tick_as_they_pass_the_pointer) {
  // Shorter than a frame, so a source is free again by the next peg and ticks are not dropped.
  auto clip = AudioClip::Create("Tick", 0.01f);
  w.config->tingSound = clip.get();
  ASSERT_TRUE(w.spin->Click());
  int ticks = 0;
  for (int i = 0; i < 120; ++i) {
    int before = 0;
    // Sums play ids instead of asking isPlaying, because a clip this short can start and end
    // between two looks.
    for (auto& src : w.wheel->audSource) before += src->playId();
    tw.StepFrames(1);
    int after = 0;
    for (auto& src : w.wheel->audSource) after += src->playId();
    ticks += after - before;
  }
  EXPECT_GT(ticks, 3);
}

TEST_F(FortuneWheelTest, turns_and_duration_are_drawn_once_per_scene) {
  EXPECT_GE(w.config->speedMultiplier, 4);
  EXPECT_LE(w.config->speedMultiplier, 6);
  EXPECT_GE(w.config->duration, 2);
  EXPECT_LE(w.config->duration, 10);
}

TEST_F(FortuneWheelTest, pausing_the_app_mirrors_the_cash_under_the_currency_key) {
  PlayerInventory::Instance->UpdateCash(1234);
  tw.world().SendApplicationPause(true);
  EXPECT_EQ(PlayerPrefs::GetInt("COINS_COUNT"), cash());
}

TEST_F(FortuneWheelTest, the_panel_opens_on_the_players_cash) {
  PlayerInventory::Instance->UpdateCash(1234);
  // Closing and opening the panel makes it read the cash again.
  w.wheel->gameObject->SetActive(false);
  w.wheel->gameObject->SetActive(true);
  EXPECT_EQ(w.coins->text, FormatThousands(cash()));
  // Guards the comparison above: with no cash, a text left at its starting value could match by
  // chance.
  EXPECT_NE(cash(), 0);
}

// The free-spin countdown.
struct TimerForSpinTest : FortuneWheelTest {
  // Restarts before moving the clock, so the old session ends at the old time and the whole
  // interval counts as time away.
  void Reopen(double wallSeconds) {
    tw.Restart();
    tw.AdvanceWall(wallSeconds);
    w = BuildWheel();
    tw.StepFrames(1);
  }
};

TEST_F(TimerForSpinTest, countdown_shows_hours_with_one_digit_and_grants_a_spin_after_24_h) {
  EXPECT_EQ(w.timerText->text, "Next Free Spin: 23:59:59");
  tw.Restart();  // stores the start of the wait
  const DateTime started = DateTime::Now();
  ASSERT_TRUE(PlayerPrefs::HasKey("TIMER_KEY"));
  DateTime stored;
  ASSERT_TRUE(DateTime::TryParse(PlayerPrefs::GetString("TIMER_KEY"), stored));
  // Subtracts what has already passed since the stored start, so exactly 3723.5 s of the wait
  // remain. That is 1 h 2 min 3.5 s, and the half second keeps one frame from changing the
  // displayed second.
  tw.AdvanceWall(24 * 3600.0 - 3723.5 - (started - stored).TotalSeconds());
  w = BuildWheel();
  tw.StepFrames(1);
  EXPECT_EQ(w.timerText->text, "Next Free Spin: 1:02:03");
  EXPECT_FALSE(TimerForSpin::isSpinActivated);

  // Half a second more than was left, just enough to end the wait.
  tw.AdvanceWall(3724);
  tw.StepFrames(1);
  EXPECT_EQ(w.timerText->text, "One Free Spin Available");
  EXPECT_TRUE(TimerForSpin::isSpinActivated);
  EXPECT_FALSE(w.timer->gameObject->activeSelf());
  EXPECT_TRUE(w.spin->interactable);
  EXPECT_EQ(PlayerPrefs::GetString("TIMER_KEY"), DateTime::Now().ToString());  // next wait begun
}

TEST_F(TimerForSpinTest, a_clock_far_forward_grants_one_free_spin_not_one_per_day) {
  // The first reopening stores a start for the wait; the second finds it ten days old.
  Reopen(0);
  Reopen(10 * 86400.0);
  EXPECT_TRUE(TimerForSpin::isSpinActivated);
  const int avail = PlayerPrefs::GetInt("SpinAvail");
  w.wheel->SpinAfterAd();  // the spin button bound to the free spin
  EXPECT_TRUE(w.wheel->spinning);
  // The free spin is paid by the flag, so the stored count stays as it was.
  EXPECT_EQ(PlayerPrefs::GetInt("SpinAvail"), avail);
  EXPECT_TRUE(w.timer->gameObject->activeSelf());
  tw.StepFrames(1);
  EXPECT_FALSE(TimerForSpin::isSpinActivated);
  // Tests only the beginning of the text, leaving the seconds open.
  EXPECT_EQ(w.timerText->text.rfind("Next Free Spin: 23:59:", 0), 0u);
}

TEST_F(TimerForSpinTest, an_unreadable_stored_time_grants_a_free_spin_at_once) {
  tw.Restart();
  PlayerPrefs::SetString("TIMER_KEY", "garbage");
  w = BuildWheel();
  tw.StepFrames(1);
  EXPECT_EQ(tw.logs().Count("TIMER_KEY"), 1);
  EXPECT_TRUE(TimerForSpin::isSpinActivated);
  EXPECT_FALSE(w.timer->gameObject->activeSelf());
  DateTime stored;
  // A readable start has replaced the damaged one, so the next wait can be measured.
  EXPECT_TRUE(DateTime::TryParse(PlayerPrefs::GetString("TIMER_KEY"), stored));
}

TEST_F(TimerForSpinTest, the_free_spin_button_spins_once_per_grant) {
  Button* free;
  {
    World::ConstructionScope scope;
    free = GameObject::Create("FreeSpinBtn", w.wheel->transform)->AddComponent<Button>();
    free->interactable = false;
    free->onClick.AddPersistent(w.wheel.get(), "SpinAfterAd");
  }
  // From here the timer releases this button instead of the wheel's own.
  w.timer->SpinButton = free;
  // With no spins in stock, the turn below can come only from the grant.
  PlayerPrefs::SetInt("SpinAvail", 0);
  tw.AdvanceWall(24 * 3600.0);
  tw.StepFrames(1);
  ASSERT_TRUE(TimerForSpin::isSpinActivated);
  EXPECT_TRUE(free->interactable);
  ASSERT_TRUE(free->Click());
  EXPECT_TRUE(w.wheel->spinning);
  EXPECT_FALSE(free->interactable);
  RunUntilIdle();
  EXPECT_FALSE(free->Click());  // used: no second spin for nothing
  EXPECT_FALSE(w.wheel->spinning);
}

}  // namespace
}  // namespace tv
