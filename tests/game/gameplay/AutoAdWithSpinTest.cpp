/*
 * Tests the count-down that ends in a panel with one random offer and freezes the player's car,
 * along with the operations that lead back to driving. Start loads the game scene with a chosen
 * count, the tests step time until it runs out, and then they read the panel, the offers, the
 * car's body and the ad requests. The count runs on game time, so both its own running flag and
 * the time scale can hold it.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/World.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/physics/Rigidbody.h"
#include "engine/time/Time.h"
#include "engine/ui/Text.h"
#include "game/gameplay/AutoAdWithSpin.h"
#include "game/gameplay/ScenesController.h"
#include "platform/ads/AdSimulator.h"
#include "platform/vehicle/CarController.h"
#include "tests/game/gameplay/GameplayRig.h"
#include "tests/testkit/TestWorld.h"

namespace tv {
namespace {

struct AutoAdWithSpinTest : ::testing::Test {
  test::TestWorld tw{test::TestWorldOptions{.installGame = true}};
  test::GameplayRig rig;

  void Start(int mode, float spinTime) {
    PlayerPrefs::SetInt("Mode", mode);
    // The rig is handed over by address, and the tests use its members only after Start has loaded
    // the scene. Another Start in the same test loads the scene anew, so earlier pointers must not
    // be kept.
    test::InstallRigScenes(&rig, {.spinTime = spinTime});
    tw.LoadScene("MainGameScene");
    tw.StepFrames(1);
  }
  Rigidbody* CarBody() { return rig.car()->GetComponent<Rigidbody>(); }
  int OffersShown() {
    int n = 0;
    for (GameObject* o : rig.offers) n += o->activeSelf() ? 1 : 0;
    return n;
  }
};

TEST_F(AutoAdWithSpinTest, display_rounds_the_seconds_up) {
  struct Case {
    float left;
    const char* shown;
  };
  // Whole seconds go up as well: 119.0 shows 02:00, not 01:59. All rows fit adding one second and
  // dropping the fraction: 44.3 gives 45, 59.5 gives 60 and carries into the minutes, and -0.01
  // gives 0.99, shown as 00:00.
  for (Case c : {Case{44.3f, "00:45"}, Case{9.5f, "00:10"}, Case{59.5f, "01:00"},
                 Case{119.0f, "02:00"}, Case{-0.01f, "00:00"}}) {
    EXPECT_EQ(AutoAdWithSpin::FormatRemaining(c.left), c.shown) << c.left;
  }
}

TEST_F(AutoAdWithSpinTest, last_ten_seconds_show_the_notice) {
  // Half a second above ten, so that the notice can be seen hidden first and shown after one
  // second.
  Start(1, 10.5f);
  EXPECT_EQ(AutoAdWithSpin::instance.get(), rig.countdown);
  EXPECT_TRUE(rig.countdown->SpinTimerIsRuning);
  EXPECT_FALSE(rig.adsLoad->activeSelf());
  tw.StepSeconds(1.0f);  // 9.5 left
  tw.StepFrames(1);
  EXPECT_TRUE(rig.adsLoad->activeSelf());
  EXPECT_EQ(rig.spinText->text, "00:10");
}

TEST_F(AutoAdWithSpinTest, the_end_of_the_count_freezes_the_car_and_offers_one_of_six) {
  Start(1, 2.0f);
  ASSERT_TRUE(rig.car());
  tw.StepSeconds(2.2f);
  EXPECT_TRUE(rig.freeCashPanel->activeSelf());
  EXPECT_EQ(OffersShown(), 1);
  EXPECT_FALSE(rig.adsLoad->activeSelf());
  EXPECT_TRUE(CarBody()->isKinematic());
  EXPECT_FALSE(rig.countdown->SpinTimerIsRuning);
  EXPECT_TRUE(rig.countdown->StopNormalGameTime);
  EXPECT_EQ(rig.countdown->SpinTimeRemaining, 0);
  EXPECT_EQ(tw.logs().Count("DEbug"), 1);
  tw.StepSeconds(2.0f);
  EXPECT_EQ(tw.logs().Count("DEbug"), 1);  // once, until restarted
}

TEST_F(AutoAdWithSpinTest, on_foot_the_offer_shows_but_no_car_is_frozen) {
  Start(1, 1.0f);
  rig.scenes->isTPSChar = true;  // the on-foot flag is what the count-down asks
  tw.StepSeconds(1.2f);
  EXPECT_TRUE(rig.freeCashPanel->activeSelf());
  EXPECT_TRUE(rig.countdown->StopNormalGameTime);
  EXPECT_FALSE(CarBody()->isKinematic());
  rig.countdown->Back();  // and the way back leaves the car alone too
  EXPECT_FALSE(CarBody()->isKinematic());
}

TEST_F(AutoAdWithSpinTest, each_way_back_restarts_the_count_as_its_own_form_says) {
  // The fields hold what differs between the operations. Common to all rows are the count back at
  // 45, the running flag set and the car released; SimpleBack, for instance, also hides the offer
  // but leaves the panel and the stop flag as they were.
  struct Case {
    const char* op;
    bool clearsStop;
    bool hidesOffers;
    bool hidesPanel;
    int interstitials;
  };
  for (Case c : {Case{"Back", true, false, false, 0}, Case{"ResetspinTimer", true, false, false, 1},
                 Case{"SimpleBack", false, true, false, 0}, Case{"AfterAd", false, true, true, 0},
                 Case{"OfferPanelAd", false, true, true, 1}}) {
    SCOPED_TRACE(c.op);
    Start(1, 1.0f);
    tw.StepSeconds(1.2f);
    ASSERT_TRUE(rig.countdown->StopNormalGameTime);
    ASSERT_TRUE(CarBody()->isKinematic());
    // The ad simulator lives through all the rows, so only the requests made by the operation
    // itself are counted.
    const int before = tw.ads().interstitialRequests;
    CallOperation(rig.countdown, c.op);
    EXPECT_EQ(rig.countdown->SpinTimeRemaining, 45);
    EXPECT_TRUE(rig.countdown->SpinTimerIsRuning);
    EXPECT_FALSE(CarBody()->isKinematic());
    EXPECT_EQ(rig.countdown->StopNormalGameTime, !c.clearsStop);
    EXPECT_EQ(OffersShown(), c.hidesOffers ? 0 : 1);
    EXPECT_EQ(rig.freeCashPanel->activeSelf(), !c.hidesPanel);
    EXPECT_EQ(tw.ads().interstitialRequests - before, c.interstitials);
  }
}

TEST_F(AutoAdWithSpinTest, a_stopped_count_and_a_stopped_clock_keep_the_time_left) {
  Start(1, 30.0f);
  tw.StepSeconds(1.0f);
  const float left = rig.countdown->SpinTimeRemaining;
  rig.countdown->SpinTimerIsRuning = false;  // another panel is up
  tw.StepSeconds(5.0f);
  EXPECT_EQ(rig.countdown->SpinTimeRemaining, left);
  rig.countdown->SpinTimerIsRuning = true;
  Time::timeScale = 0;
  tw.StepSeconds(5.0f);
  EXPECT_EQ(rig.countdown->SpinTimeRemaining, left);
  // Five real seconds at a tenth of the speed take 0.5 from the count.
  Time::timeScale = 0.1f;
  tw.StepSeconds(5.0f);
  EXPECT_NEAR(rig.countdown->SpinTimeRemaining, left - 0.5f, 0.02f);
  Time::timeScale = 1;
}

TEST_F(AutoAdWithSpinTest, every_offer_comes_up_about_as_often) {
  Start(1, 0.01f);
  int counts[6] = {};
  const int rounds = 600;
  for (int i = 0; i < rounds; ++i) {
    tw.StepFrames(2);
    ASSERT_FALSE(rig.countdown->SpinTimerIsRuning);
    for (int k = 0; k < 6; ++k)
      if (rig.offers[static_cast<size_t>(k)]->activeSelf()) ++counts[k];
    rig.countdown->SimpleBack();
    // SimpleBack puts the count back to 45, so the short time has to be written after it; the
    // other way round, the next two frames would not reach the end.
    rig.countdown->SpinTimeRemaining = 0.01f;
  }
  // With 600 rounds over six offers about 100 are expected for each. The standard deviation is
  // about 9, so the bounds lie more than four deviations away.
  for (int k = 0; k < 6; ++k) {
    EXPECT_GT(counts[k], 60) << "offer " << k;
    EXPECT_LT(counts[k], 140) << "offer " << k;
  }
}

TEST_F(AutoAdWithSpinTest, fewer_offers_in_the_scene_than_the_pick_is_one_error_and_no_crash) {
  Start(1, 0.5f);
  // One offer is left in the list while the pick still ranges over six, so a pick beyond the first
  // finds nothing to show.
  rig.countdown->MyOffers.resize(1);
  int errors = 0;
  for (int i = 0; i < 20; ++i) {
    tw.StepSeconds(0.6f);
    rig.countdown->SimpleBack();
    rig.countdown->SpinTimeRemaining = 0.5f;
  }
  errors = tw.logs().Count("AutoAdWithSpin: offer");
  // Both outcomes must turn up in the 20 rounds: picks that miss log an error, and a pick of the
  // remaining offer logs none.
  EXPECT_GT(errors, 0);
  EXPECT_LT(errors, 20);
}

}  // namespace
}  // namespace tv
