#include <gtest/gtest.h>

#include <cmath>
#include <set>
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
  World::ConstructionScope scope;
  Wheel w;
  if (!PlayerInventory::Instance)
    GameObject::Create("PlayerInventory")->AddComponent<PlayerInventory>();
  if (!AdManager::Instance) GameObject::Create("AdManager")->AddComponent<AdManager>();
  GameObject* panel = GameObject::Create("WheelPanel");
  auto* config = panel->AddComponent<FortuneWheelConfig>();
  config->prizes = prizes;
  auto* wheel = panel->AddComponent<FortuneWheel>();
  wheel->cost = cost;
  GameObject* rotator = GameObject::Create("Wheel", panel->transform());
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
    const float a = (static_cast<float>(i) + 0.5f) * 30.0f * 3.14159265f / 180.0f;
    peg->transform()->SetLocalPosition({-2.75f * std::sin(a), 2.75f * std::cos(a), 0});
    peg->AddComponent<CircleCollider2D>()->radius = 0.1f;
    peg->AddComponent<DotForSound>();
  }
  GameObject* pointer = GameObject::Create("Pointer", panel->transform());
  pointer->transform()->SetLocalPosition({0, 2.45f, 0});
  pointer->AddComponent<BoxCollider2D>()->size = {0.1f, 0.9f};
  auto* spin = GameObject::Create("SpinBtn", panel->transform())->AddComponent<Button>();
  GameObject* ad = GameObject::Create("Ad", spin->gameObject->transform());
  GameObject* back = GameObject::Create("BackBtn", panel->transform());
  GameObject* particles = GameObject::Create("WinParticles", panel->transform());
  particles->AddComponent<ParticleSystem>();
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
  test::TestWorld tw;
  Wheel w;

  void SetUp() override {
    PlayerPrefs::SetInt("SpinAvail", 1);  // what the first launch writes
    w = BuildWheel();
    tw.StepFrames(2);
  }
  int cash() { return PlayerInventory::Instance->GetCash(); }
  // The sector whose centre is under the pointer at the wheel's angle.
  int SectorAtPointer() {
    const float z = w.rotator->localEulerAngles().z;
    return static_cast<int>(std::lround(z / w.wheel->anglePerReward)) % 12;
  }
  void RunUntilIdle(float limit = 20) {
    for (float t = 0; t < limit && (w.wheel->spinning || !w.spin->interactable); t += 0.1f)
      tw.StepSeconds(0.1f);
  }
};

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
  const int extra = sector == 5 ? 2 : sector == 7 ? 1 : 0;
  EXPECT_EQ(PlayerPrefs::GetInt("SpinAvail"), extra);
  EXPECT_EQ(w.remaining->text, "Remaining Spins :" + std::to_string(extra));
  EXPECT_EQ(w.ad->activeSelf(), extra == 0);
  EXPECT_TRUE(w.back->activeSelf());
  EXPECT_EQ(w.selected->text, "");
}

TEST_F(FortuneWheelTest, every_spin_pays_the_sector_it_stops_under_the_pointer) {
  std::set<int> seen;
  int spins = 0;
  for (unsigned seed = 1; seen.size() < 12 && spins < 80; ++seed, ++spins) {
    PlayerPrefs::SetInt("SpinAvail", 1);
    const int before = cash();
    Random::InitState(seed);
    ASSERT_TRUE(w.spin->Click());
    RunUntilIdle();
    const int sector = SectorAtPointer();
    SCOPED_TRACE("seed " + std::to_string(seed) + " sector " + std::to_string(sector));
    EXPECT_EQ(w.wheel->SelectedReward(), 0);  // cleared after the payout
    EXPECT_EQ(cash(), before + kPrizes[sector]);
    const int extra = sector == 5 ? 2 : sector == 7 ? 1 : 0;
    EXPECT_EQ(PlayerPrefs::GetInt("SpinAvail"), extra);
    tw.StepSeconds(1.6f);  // the count-up of the cash text outlives a payout made at once
    EXPECT_EQ(w.coins->text, FormatThousands(before + kPrizes[sector]));
    seen.insert(sector);
  }
  EXPECT_EQ(seen.size(), 12u);
}

}  // namespace
}  // namespace tv
