/*
 * Drives a simulated car over pick-ups and empties its tank, then checks the offers, refills and
 * payouts that the pick-up HUD makes in response. The fixture adds that HUD to the driving rig and
 * points it at the rig's car, so HUD code and tests work on one tank and one cash balance. Some
 * tests reach an offer by driving through a trigger, while others call the HUD's methods directly
 * and skip the road. An offer left alone settles itself after five seconds, so waits of 5.2 or 6
 * seconds mean it has run out. The nitro stock is kept in PlayerPrefs, not in the car.
 */
#include <gtest/gtest.h>

#include "engine/io/PlayerPrefs.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Image.h"
#include "game/driving/Coll_Controller.h"
#include "game/driving/Collectables.h"
#include "game/driving/DoubleRewardButton.h"
#include "game/driving/FuelFillWork.h"
#include "game/gameplay/AutoAdWithSpin.h"
#include "game/monetisation/AdManager.h"
#include "platform/ads/AdSimulator.h"
#include "platform/packages/UIParticle.h"
#include "tests/game/driving/DrivingRig.h"

namespace tv {
namespace {

// The pick-up HUD: three offer buttons, the refill panel with its bar, the notice and the effects.
struct FuelAndPickupsTest : ::testing::Test {
  // Declared first, so the world and the car exist before SetUp adds anything to them. The
  // pointers below refer to objects created in that world.
  test::DrivingRig rig;
  Coll_Controller* cc = nullptr;
  FuelFillWork* refillBar = nullptr;

  void SetUp() override {
    {
      // The inner block ends the construction scope before rig.Start() runs any frames, so every
      // reference below is assigned by the time the world steps.
      World::ConstructionScope scope;
      GameObject::Create("AdManager")->AddComponent<AdManager>();
      GameObject* hud = GameObject::Create("PickupHud");
      cc = hud->AddComponent<Coll_Controller>();
      cc->fuelBtn = Offer("fuelBtn", hud, [](DoubleRewardButton* b) { b->fuel = true; });
      cc->CoinBtn = Offer("CoinBtn", hud, [](DoubleRewardButton* b) { b->coin = true; });
      cc->NosBtn = Offer("NosBtn", hud, [](DoubleRewardButton* b) { b->Nos = true; });
      // The panel starts hidden, so finding it active later proves that the HUD opened it.
      GameObject* panel = test::DrivingRig::Hidden("FuelReFillPanel", hud);
      refillBar = panel->AddComponent<FuelFillWork>();
      refillBar->Filler = GameObject::Create("Filler", panel->transform())->AddComponent<Image>();
      cc->FuelReFillPanel = panel;
      cc->NotEnough = test::DrivingRig::Hidden("NotEnough", hud);
      cc->FuelAddEffect =
          GameObject::Create("FuelFx", hud->transform())->AddComponent<UIParticle>();
      cc->CoinAddEffect =
          GameObject::Create("CoinFx", hud->transform())->AddComponent<UIParticle>();
      cc->NosAddEffect = GameObject::Create("NosFx", hud->transform())->AddComponent<UIParticle>();
      cc->FuelFillImage = GameObject::Create("FuelGauge", hud->transform())->AddComponent<Image>();
      cc->Player = rig.car;
    }
    rig.Start();
  }

  // Builds a hidden offer button with its own fill image. The kind callback sets the single flag
  // that tells the fuel, coin and nitro offers apart.
  template <class F>
  static GameObject* Offer(const std::string& name, GameObject* hud, F kind) {
    GameObject* b = test::DrivingRig::Hidden(name, hud);
    auto* offer = b->AddComponent<DoubleRewardButton>();
    offer->Fill = GameObject::Create("Fill", b->transform())->AddComponent<Image>();
    kind(offer);
    return b;
  }

  // A pick-up of one kind on the road ahead, a trigger the car drives through.
  GameObject* PickUp(const std::string& name, float z, bool fuel, bool coin, bool nos) {
    World::ConstructionScope scope;
    GameObject* p = GameObject::Create(name);
    // Centred at 1 m with a height of 2 m, the box spans 0 to 2 m above the ground. At z = 12 and
    // 1 m deep, it covers 11.5 to 12.5 along the road.
    p->transform()->SetPosition({0, 1, z});
    auto* box = p->AddComponent<BoxCollider>();
    box->SetSize({3, 2, 1});
    box->SetIsTrigger(true);
    auto* c = p->AddComponent<Collectables>();
    c->fuel = fuel;
    c->coin = coin;
    c->Nos = nos;
    return p;
  }

  // Drives ahead until the offer of that pick-up shows, then lets go of the gas.
  void DriveThrough(GameObject* offer) {
    rig.car->gasInput = 1;
    // The cap of 500 steps ends the loop if the car misses the pick-up, and the assertion below
    // then reports it. An offer that is already showing ends the loop at once, so callers must let
    // an earlier one close first.
    for (int i = 0; i < 500 && !offer->activeSelf(); ++i) rig.Steps(1);
    rig.car->gasInput = 0;
    // Without this the car would coast on, and in the two-coin test it could reach the second coin
    // during the first offer.
    rig.rb->SetVelocity(Vector3(0));  // parked while the offer runs
    ASSERT_TRUE(offer->activeSelf());
  }
};

// The capacity is 62 rather than 100 to show that the gauge divides by the car's own capacity: 31
// / 62 = 0.5.
TEST_F(FuelAndPickupsTest, fuel_gauge_follows_the_tank) {
  rig.car->fuelTank = 31;
  rig.car->fuelTankCapacity = 62;
  rig.Steps(1);
  EXPECT_NEAR(cc->FuelFillImage->fillAmount(), 0.5f, 0.01f);
}

// The pick-up is held in a Ref because the test has to ask whether the object still exists after
// it removes itself. The two waits straddle the five-second limit: 4.8 s leaves the offer open
// with nothing paid, and 0.3 s more closes it and adds 20, taking the tank from about 30 to about
// 50.
TEST_F(FuelAndPickupsTest, an_ignored_fuel_offer_pays_20_after_five_seconds) {
  Ref<GameObject> can = PickUp("FuelCan", 12, true, false, false);
  rig.car->fuelTank = 30;
  DriveThrough(cc->fuelBtn.get());
  rig.Steps(2);
  EXPECT_FALSE(can) << "the pick-up removes itself";
  EXPECT_FALSE(cc->CoinBtn->activeSelf());
  const float before = rig.car->fuelTank;
  rig.Seconds(4.8f);
  EXPECT_TRUE(cc->fuelBtn->activeSelf());
  EXPECT_NEAR(rig.car->fuelTank, before, 0.1f);
  rig.Seconds(0.3f);
  EXPECT_FALSE(cc->fuelBtn->activeSelf());
  EXPECT_NEAR(rig.car->fuelTank, before + 20, 0.1f);
  EXPECT_FLOAT_EQ(cc->fuelBtn->transform()->localPosition().y, 20);  // reset out of the way
  EXPECT_EQ(cc->FuelAddEffect->playCount(), 1);
}

// Taking the offer sets the tank to 100 instead of adding 20. The six-second wait outlasts the
// offer's five seconds, so a payout still pending from the ignored path would have had time to
// arrive.
TEST_F(FuelAndPickupsTest, a_taken_fuel_offer_fills_the_tank_and_pays_no_20_later) {
  PickUp("FuelCan", 12, true, false, false);
  rig.car->fuelTank = 30;
  DriveThrough(cc->fuelBtn.get());
  cc->FuelAddition();
  EXPECT_FLOAT_EQ(rig.car->fuelTank, 100);
  EXPECT_FALSE(cc->fuelBtn->activeSelf());
  EXPECT_TRUE(cc->Coll_fuel);
  rig.Seconds(6);
  EXPECT_NEAR(rig.car->fuelTank, 100, 0.1f);
  EXPECT_EQ(rig.tw.ads().interstitialRequests, 1);
}

// One order of events for two coins: whether the first offer is taken, and the cash expected once
// both offers are over.
struct CoinCase {
  const char* name;
  bool takeFirst;
  int cashAfterBoth;
};

class TwoCoins : public FuelAndPickupsTest, public ::testing::WithParamInterface<CoinCase> {};

// Cash starts at 0, so the final balance is the sum of both payouts. CoinAfterAd is called
// directly, which pays the doubled reward without playing an ad.
TEST_P(TwoCoins, once_a_doubled_coin_is_taken_later_ignored_coins_pay_nothing) {
  rig.SetCash(0);
  PickUp("Coin1", 12, false, true, false);
  PickUp("Coin2", 40, false, true, false);
  DriveThrough(cc->CoinBtn.get());
  if (GetParam().takeFirst) cc->CoinAfterAd();
  rig.Seconds(5.2f);
  // The first offer must be closed here, or the next DriveThrough would see it still active and
  // return without reaching the second coin.
  ASSERT_FALSE(cc->CoinBtn->activeSelf());
  DriveThrough(cc->CoinBtn.get());
  rig.Seconds(5.2f);
  EXPECT_FALSE(cc->CoinBtn->activeSelf());
  EXPECT_EQ(rig.inventory->GetCash(), GetParam().cashAfterBoth);
}

// A taken first coin gives 100 and the ignored second one adds nothing, so the total stays 100.
// Two ignored coins bring 20 between them.
INSTANTIATE_TEST_SUITE_P(Coins, TwoCoins,
                         ::testing::Values(CoinCase{"first_taken", true, 100},
                                           CoinCase{"both_ignored", false, 20}),
                         [](const auto& info) { return std::string(info.param.name); });

// NosPanel opens the offer without a pick-up on the road. The stock goes from 0 to 1 when the
// offer runs out, then from 1 to 3 when the second offer is taken.
TEST_F(FuelAndPickupsTest, a_nitro_offer_pays_one_charge_or_two_when_taken) {
  PlayerPrefs::SetInt("nitro", 0);
  cc->NosPanel();
  rig.Seconds(5.2f);
  EXPECT_EQ(PlayerPrefs::GetInt("nitro"), 1);
  cc->NosPanel();
  cc->NosAddition();
  EXPECT_EQ(PlayerPrefs::GetInt("nitro"), 3);
  EXPECT_FALSE(cc->NosBtn->activeSelf());
}

// An empty tank switches the engine off, raises the drag to 10 and sets OnetimeFill as it opens
// the panel. The refill must undo all of these and take 500 of the 600 cash, leaving 100. The last
// second of gas checks that the car really drives again, not just that its flags were reset.
TEST_F(FuelAndPickupsTest, an_empty_tank_stops_the_car_and_600_cash_buys_a_full_tank) {
  rig.SetCash(600);
  rig.car->fuelTank = 0;
  rig.Steps(2);
  EXPECT_FALSE(rig.car->engineRunning);
  EXPECT_TRUE(cc->FuelReFillPanel->activeSelf());
  EXPECT_TRUE(cc->OnetimeFill);
  EXPECT_FLOAT_EQ(rig.rb->drag(), 10);

  cc->FuelRefillOnCash();
  EXPECT_EQ(rig.inventory->GetCash(), 100);
  EXPECT_FLOAT_EQ(rig.car->fuelTank, 100);
  EXPECT_TRUE(rig.car->engineRunning);
  EXPECT_TRUE(rig.car->canControl);
  EXPECT_FLOAT_EQ(rig.rb->drag(), 0.05f);
  EXPECT_FALSE(cc->FuelReFillPanel->activeSelf());
  EXPECT_FALSE(cc->OnetimeFill);
  rig.car->gasInput = 1;
  rig.Seconds(1);
  EXPECT_GT(rig.car->speed(), 10);
}

// 499 is one short of the price, so cash and tank must stay as they were. The notice hides itself
// within 1.1 s while the panel stays open for another choice.
TEST_F(FuelAndPickupsTest, a_refill_without_enough_cash_shows_the_notice_and_keeps_the_panel) {
  rig.SetCash(499);
  rig.car->fuelTank = 0;
  rig.Steps(2);
  cc->FuelRefillOnCash();
  EXPECT_EQ(rig.inventory->GetCash(), 499);
  EXPECT_TRUE(cc->NotEnough->activeSelf());
  EXPECT_TRUE(cc->FuelReFillPanel->activeSelf());
  EXPECT_FLOAT_EQ(rig.car->fuelTank, 0);
  rig.Seconds(1.1f);
  EXPECT_FALSE(cc->NotEnough->activeSelf());
}

TEST_F(FuelAndPickupsTest, giving_up_on_an_empty_tank_fails_at_once_and_the_panel_stays_shut) {
  rig.car->fuelTank = 0;
  rig.Steps(2);
  // The tank is still at 0 after giving up, so only the latch keeps the panel from opening again
  // during the next two seconds.
  cc->fuelPanelOffLevelFail();
  EXPECT_TRUE(rig.health->failPanel->activeSelf());
  EXPECT_FALSE(cc->FuelReFillPanel->activeSelf());
  rig.Seconds(2);
  EXPECT_FALSE(cc->FuelReFillPanel->activeSelf());

  // A doubled fuel reward clears the latch: the next empty tank opens the panel again.
  cc->FuelAfterAd();
  EXPECT_FALSE(cc->OnetimeFill);
  rig.car->fuelTank = 0;
  rig.Steps(2);
  EXPECT_TRUE(cc->FuelReFillPanel->activeSelf());
}

TEST_F(FuelAndPickupsTest, in_the_open_world_an_empty_tank_holds_the_level_timer_until_refilled) {
  // The mode is stored before the timer object is created, and one step runs before the tank is
  // emptied, so the timer is already going when the panel has to hold it.
  PlayerPrefs::SetInt("Mode", 2);
  auto* countDown = GameObject::Create("AutoAdWithSpin")->AddComponent<AutoAdWithSpin>();
  rig.Steps(1);
  rig.SetCash(600);
  rig.car->fuelTank = 0;
  rig.Steps(2);
  ASSERT_TRUE(cc->FuelReFillPanel->activeSelf());
  EXPECT_FALSE(countDown->SpinTimerIsRuning);
  EXPECT_TRUE(countDown->StopNormalGameTime);
  cc->FuelRefillOnCash();
  EXPECT_TRUE(countDown->SpinTimerIsRuning);
  EXPECT_FALSE(countDown->StopNormalGameTime);
}

// Opening the panel also restores a slowed time scale to 1. After 2.5 of 5 seconds the bar is half
// full; at 5.1 s it stops at 1 and clears its fill flag. Hiding the panel empties the bar, so the
// next opening starts from 0.
TEST_F(FuelAndPickupsTest, refill_bar_fills_over_five_seconds_and_empties_when_hidden) {
  Time::timeScale = 0.1f;
  cc->FuelRefillPanelActive();
  EXPECT_FLOAT_EQ(Time::timeScale, 1);
  EXPECT_FLOAT_EQ(refillBar->Filler->fillAmount(), 0);
  rig.Seconds(2.5f);
  EXPECT_NEAR(refillBar->Filler->fillAmount(), 0.5f, 0.02f);
  rig.Seconds(2.6f);
  EXPECT_FLOAT_EQ(refillBar->Filler->fillAmount(), 1);
  EXPECT_FALSE(refillBar->fill);
  cc->FuelReFillPanel->SetActive(false);
  EXPECT_FLOAT_EQ(refillBar->Filler->fillAmount(), 0);
}

// The 200 is paid within the call itself, with no frame stepped before the check.
TEST_F(FuelAndPickupsTest, free_cash_pays_200) {
  rig.SetCash(0);
  cc->FreeCashOnAd();
  EXPECT_EQ(rig.inventory->GetCash(), 200);
  EXPECT_EQ(cc->CoinAddEffect->playCount(), 1);
}

}  // namespace
}  // namespace tv
