/*
 * Plays the garage screen by calling the handlers its buttons and sliders use, then checks what is
 * on display against what was stored. A test builds a GarageTestScene, seeds the profile, and
 * steps a frame so that the screen reads its stored choices; after that, presses and stepped time
 * follow. The screen, the profile, the shared car record and PlayerPrefs have to agree after a
 * press. Ownership, tuning, rims and paint are stored under the displayed car's object name,
 * "(Clone)" included, so values seeded under the bare model name would not be found.
 */
#include "game/garage/UIManager.h"

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/cameras/PostProcessorShared.h"
#include "game/gameplay/MusicPlayers.h"
#include "game/gameplay/SharedObject.h"
#include "game/garage/CarAttributes.h"
#include "game/garage/CarBodiesHolder.h"
#include "game/garage/OrbitListener.h"
#include "game/monetisation/AdManager.h"
#include "game/monetisation/ShareManager.h"
#include "game/profile/PlayerInventory.h"
#include "platform/ads/AdSimulator.h"
#include "platform/analytics/MemoryAnalyticsSink.h"
#include "platform/device/ShareSheet.h"
#include "platform/vehicle/VehicleSettings.h"
#include "platform/vehicle/WheelCollider.h"
#include "tests/game/garage/GarageTestScene.h"
#include "tests/testkit/TestWorld.h"

namespace tv {
namespace {

// The world is a member, so it is up before a test body builds its scene. CarName goes through the
// static UIManager instance and may be called only once a garage exists.
struct UIManagerTest : ::testing::Test {
  test::TestWorld tw;
  std::string CarName() const { return Instance()->CarName(); }
  static UIManager* Instance() { return UIManager::Instance.get(); }
};

TEST_F(UIManagerTest, stepping_wraps_at_both_ends_and_keeps_the_shared_index) {
  test::GarageTestScene g;
  // Stored before the first frame, because the screen picks its opening car from this value when
  // it starts.
  g.inv->SetLastSelectedCar(test::kGarageCars - 1);  // the last car shown on the previous visit
  tw.StepFrames(1);
  EXPECT_EQ(g.ui->CurrentIndex, 2);
  EXPECT_EQ(CarName(), "GarageTestCar2(Clone)");

  // A Ref turns false once its object is destroyed, which is how the test learns below that the
  // old car has gone. A plain pointer could not tell.
  Ref<GameObject> before = g.ui->CurrentSelectedCar;
  g.ui->SwitchRightSelection();
  // With three cars the index goes from 2 to 0 on a step right, and the step left further down
  // goes from 0 back to 2.
  EXPECT_EQ(g.ui->CurrentIndex, 0);
  EXPECT_EQ(CarName(), "GarageTestCar0(Clone)");
  EXPECT_EQ(g.shared->CarIndex, 0);
  EXPECT_EQ(g.inv->GetLastSelectedCar(), 0);  // stored for a car that is not owned too
  tw.StepFrames(1);
  EXPECT_FALSE(before);  // the old copy is gone, only one car stands there

  g.ui->SwitchLeftSelection();
  EXPECT_EQ(g.ui->CurrentIndex, 2);
  EXPECT_EQ(g.shared->CarIndex, 2);
  EXPECT_EQ(CarName(), "GarageTestCar2(Clone)");
  EXPECT_TRUE(FindObjectOfType<UIManager>()->CurrentSelectedCar);
}

TEST_F(UIManagerTest, a_stored_index_past_the_catalogue_shows_the_first_car) {
  test::GarageTestScene g;
  // There are three cars, so 40 can't index the catalogue. The screen falls back to car 0 and logs
  // it instead of failing.
  g.inv->SetLastSelectedCar(40);
  tw.StepFrames(1);
  EXPECT_EQ(g.ui->CurrentIndex, 0);
  EXPECT_EQ(CarName(), "GarageTestCar0(Clone)");
  EXPECT_TRUE(tw.logs().Contains("outside the catalogue"));
}

TEST_F(UIManagerTest, a_default_unlocked_car_offers_play_without_an_ownership_key) {
  test::GarageTestScene g;
  g.inv->SetLastSelectedCar(1);
  tw.StepFrames(1);
  // Car 1 is free by its own setting, so nothing is written to the profile. Code that asks just
  // IsCarBought would take it for a car still to be sold.
  EXPECT_FALSE(g.inv->IsCarBought(CarName()));
  EXPECT_TRUE(g.play->activeSelf());
  EXPECT_FALSE(g.purchase->activeSelf());
  EXPECT_FALSE(g.videoButton->activeSelf());

  g.ui->SwitchRightSelection();  // car 2, for sale
  EXPECT_FALSE(g.play->activeSelf());
  EXPECT_TRUE(g.purchase->activeSelf());
  EXPECT_EQ(g.ui->CoinsPriceText->text, "5000");
}

// The price check includes equality: 1000 - 1000 leaves 0 and the sale goes through. The purchase
// panel has to give way to the play button in the same call, as no frame is stepped in between.
TEST_F(UIManagerTest, buying_with_exactly_the_price_leaves_zero_and_owns_the_car) {
  test::GarageTestScene g(1000);
  tw.StepFrames(1);                 // car 0, price 1000
  EXPECT_EQ(g.cash->text, "1000");  // a new player sees the starting cash
  g.ui->PurchaseWithCoins();
  EXPECT_TRUE(g.inv->IsCarBought("GarageTestCar0(Clone)"));
  EXPECT_EQ(g.inv->GetCash(), 0);
  EXPECT_EQ(g.cash->text, "0");
  EXPECT_TRUE(g.play->activeSelf());
  EXPECT_FALSE(g.purchase->activeSelf());
  EXPECT_FALSE(g.popup->activeSelf());
}

TEST_F(UIManagerTest, too_little_cash_shows_the_pop_up_and_charges_nothing) {
  test::GarageTestScene g(999);
  // Adding 0 changes no amount but stores the starting cash, so the 999 read back later comes from
  // the profile.
  g.inv->UpdateCash(0);  // the starting cash is stored
  tw.StepFrames(1);
  g.ui->PurchaseWithCoins();
  EXPECT_FALSE(g.inv->IsCarBought("GarageTestCar0(Clone)"));
  EXPECT_EQ(g.inv->GetCash(), 999);
  EXPECT_TRUE(g.popup->activeSelf());
  EXPECT_TRUE(g.ads->mrecShown());
}

// The count goes up once per completed video and is kept per car. Here four videos are requested,
// one of them closed early, and the third completed one unlocks the car.
TEST_F(UIManagerTest, the_third_granted_video_unlocks_the_car) {
  test::GarageTestScene g;
  tw.StepFrames(1);
  EXPECT_EQ(g.videoText->text, "0 /3");
  auto watch = [&] {
    g.ui->RewardedUnlockCar();
    // The grant arrives some time after the request, so the text and the ownership are read only
    // after this wait.
    tw.StepSeconds(2);  // the video plays, the grant comes back on the main loop
  };
  watch();
  watch();
  EXPECT_EQ(g.videoText->text, "2 /3");
  EXPECT_TRUE(g.videoButton->activeSelf());
  EXPECT_FALSE(g.inv->IsCarBought(CarName()));

  // A video closed early earns nothing.
  tw.ads().settings.rewarded = RewardedOutcome::Close;
  watch();
  EXPECT_EQ(g.videoText->text, "2 /3");
  tw.ads().settings.rewarded = RewardedOutcome::Complete;

  watch();
  EXPECT_TRUE(g.inv->IsCarBought(CarName()));
  EXPECT_FALSE(g.videoButton->activeSelf());
  EXPECT_FALSE(g.purchase->activeSelf());
  EXPECT_TRUE(g.play->activeSelf());
  // The key joins a fixed prefix to the displayed car's name, which keeps the counts of different
  // cars apart. The early close was not counted, so it holds 3 and not 4.
  EXPECT_EQ(PlayerPrefs::GetInt("UnlockCarAd" + CarName()), 3);
}

TEST_F(UIManagerTest, without_an_ad_manager_the_video_button_does_nothing) {
  test::GarageTestScene g(0, /*withAds=*/false);
  tw.StepFrames(1);
  g.ui->RewardedUnlockCar();
  tw.StepSeconds(2);
  // No request may reach the ad platform, and the count must not move, since there is nothing to
  // deliver a grant.
  EXPECT_EQ(tw.ads().rewardedRequests, 0);
  EXPECT_EQ(g.videoText->text, "0 /3");
}

TEST_F(UIManagerTest, the_share_reward_is_paid_once_five_seconds_after_the_button) {
  test::GarageTestScene g(100);
  GameObject* share;
  {
    // The reward and the link are set while the scope is open, so the manager has them before it
    // first runs.
    World::ConstructionScope scope;
    share = GameObject::Create("ShareManager");
    auto* sm = share->AddComponent<ShareManager>();
    sm->FirstTimeShareReward = 750;
    sm->GameSmartLink = "https://example.org/tarvolo";
  }
  g.inv->UpdateCash(0);
  tw.StepFrames(1);
  g.ui->ShareButtonForCash();
  ASSERT_EQ(ShareSheet::Get().shared().size(), 1u);
  EXPECT_EQ(ShareSheet::Get().shared()[0],
            "جرب هذي اللعبة مرة حلوة\n #Tarvolo#Qamzora\nhttps://example.org/tarvolo");
  // The sheet opens at once but the money waits five seconds: at 4.9 s the cash is still 100, at
  // 5.1 s it is 100 + 750 = 850.
  tw.StepSeconds(4.9f);
  EXPECT_EQ(g.inv->GetCash(), 100);
  tw.StepSeconds(0.2f);
  EXPECT_EQ(g.inv->GetCash(), 850);
  EXPECT_TRUE(g.inv->IsShareClaimed());

  g.ui->ShareButtonForCash();
  // Six seconds is longer than the payment delay, so an unchanged 850 means the second press did
  // not queue another payment.
  tw.StepSeconds(6);
  EXPECT_EQ(g.inv->GetCash(), 850);
  EXPECT_EQ(ShareSheet::Get().shared().size(), 2u);  // the sheet still opens
}

// Schemes and highlights share an index: 0 buttons, 1 steering wheel, 2 gyro. A number outside
// that range must change neither the vehicle setting, nor the stored "cnt", nor the highlights.
TEST_F(UIManagerTest, unknown_control_scheme_changes_nothing) {
  test::GarageTestScene g;
  tw.StepFrames(1);
  EXPECT_TRUE(g.highlights[0]->activeSelf());  // "cnt" missing shows the buttons

  g.ui->SetContolles(1);
  EXPECT_EQ(VehicleSettings::Get().mobileController, MobileController::SteeringWheel);
  EXPECT_EQ(PlayerPrefs::GetInt("cnt"), 1);
  EXPECT_FALSE(g.highlights[0]->activeSelf());
  EXPECT_TRUE(g.highlights[1]->activeSelf());

  g.ui->SetContolles(5);
  EXPECT_EQ(VehicleSettings::Get().mobileController, MobileController::SteeringWheel);
  EXPECT_EQ(PlayerPrefs::GetInt("cnt"), 1);
  EXPECT_TRUE(g.highlights[1]->activeSelf());

  g.ui->SetContolles(2);
  EXPECT_EQ(VehicleSettings::Get().mobileController, MobileController::Gyro);
  EXPECT_TRUE(g.highlights[2]->activeSelf());
  EXPECT_FALSE(g.highlights[1]->activeSelf());

  // A stored scheme the game does not know leaves the highlights alone.
  PlayerPrefs::SetInt("cnt", 7);
  // chkcntrl redraws the highlights from the stored value. 7 has no highlight, so the gyro one
  // from the last valid choice stays lit.
  g.ui->chkcntrl();
  EXPECT_TRUE(g.highlights[2]->activeSelf());
}

TEST_F(UIManagerTest, store_bars_restart_from_zero_towards_each_cars_figures) {
  test::GarageTestScene g;
  tw.StepFrames(1);  // car 0: health 60 of 100, speed 150 of 250
  EXPECT_FLOAT_EQ(g.ui->TargetHealthFillAmount, 0.6f);
  EXPECT_FLOAT_EQ(g.ui->TargetSpeedFillAmount, 0.6f);
  tw.StepSeconds(1);
  EXPECT_FLOAT_EQ(g.storeHealth->fillAmount(), 0.6f);  // stops at the target, not at full
  EXPECT_FLOAT_EQ(g.storeSpeed->fillAmount(), 0.6f);
  EXPECT_FALSE(g.ui->StartFillingHealth);

  g.ui->SwitchRightSelection();  // car 1: health 40, speed 120
  // The bars drop to zero inside the switch itself, before a frame runs, so the new car's bars
  // don't start from the old car's level.
  EXPECT_FLOAT_EQ(g.storeHealth->fillAmount(), 0.0f);
  EXPECT_FLOAT_EQ(g.storeSpeed->fillAmount(), 0.0f);
  // Targets are fractions of the catalogue's maximum: 40 / 100 = 0.4 and 120 / 250 = 0.48.
  EXPECT_FLOAT_EQ(g.ui->TargetHealthFillAmount, 0.4f);
  EXPECT_FLOAT_EQ(g.ui->TargetSpeedFillAmount, 0.48f);
  tw.StepFrames(6);  // 0.1 s at 2 per second: part way
  EXPECT_NEAR(g.storeHealth->fillAmount(), 0.2f, 0.01f);
  tw.StepSeconds(1);
  EXPECT_FLOAT_EQ(g.storeHealth->fillAmount(), 0.4f);
  EXPECT_FLOAT_EQ(g.storeSpeed->fillAmount(), 0.48f);
}

// At start a value other than 1 counts as off, so 2 and -1 mute and pause just as 0 does. The
// buttons compare with exact values, so with 2 or -1 stored a press changes nothing.
TEST_F(UIManagerTest, sound_values_other_than_zero_and_one_leave_the_buttons_inert) {
  struct Case {
    int music, sounds;
    bool mutedAtStart, pausedAtStart;
  };
  const Case cases[] = {{1, 1, false, false}, {0, 0, true, true}, {2, -1, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.music);
    // A row needs its own world because the mute and pause states are settled at start from the
    // stored values.
    test::TestWorld w;
    test::GarageTestScene g;
    AudioSource* music;
    {
      World::ConstructionScope scope;
      GameObject* mp = GameObject::Create("MusicPlayer");
      music = mp->AddComponent<AudioSource>();
      mp->AddComponent<MusicPlayers>()->source = music;
    }
    g.inv->SetMusicPrefs(c.music);
    g.inv->SetSoundPrefs(c.sounds);
    w.StepFrames(1);
    EXPECT_EQ(music->mute, c.mutedAtStart);
    EXPECT_EQ(AudioListener::pause(), c.pausedAtStart);
    // The two icons show opposite sprites: when one reads on, the other reads off.
    EXPECT_EQ(g.ui->MusicIcon->sprite, c.music == 1 ? "UI/MusicOn" : "UI/MusicOff");
    EXPECT_EQ(g.ui->MusicIcon2->sprite, c.music == 1 ? "UI/MusicOff" : "UI/MusicOn");

    // The on button turns a stored 1 into 0 and leaves 0 alone; the off button turns 0 into 1.
    // Music that starts at 1 goes 1, 0, 1 and music that starts at 0 goes 0, 0, 1, so both rows
    // end at 1.
    g.ui->MusicOnButtonToggle();
    g.ui->MusicOffButtonToggle();
    g.ui->SoundsOnButtonToggle();
    g.ui->SoundsOffButtonToggle();
    if (c.music == 2) {
      EXPECT_EQ(g.inv->GetMusicPrefs(), 2);
      EXPECT_EQ(g.inv->GetSoundsPrefs(), -1);
      EXPECT_TRUE(music->mute);
    } else {
      // A press of "on" then "off" (or the reverse) comes back to where it started... once each.
      EXPECT_EQ(g.inv->GetMusicPrefs(), 1);
      EXPECT_EQ(g.inv->GetSoundsPrefs(), 1);
      EXPECT_FALSE(music->mute);
      EXPECT_FALSE(AudioListener::pause());
    }
  }
}

// The button does not flip the value. It acts when music is on and stores 0; at 0 a second press
// finds nothing to do, so a double tap can't turn the music back on.
TEST_F(UIManagerTest, a_second_press_of_the_same_music_button_changes_nothing) {
  test::GarageTestScene g;
  tw.StepFrames(1);
  g.ui->MusicOnButtonToggle();
  EXPECT_EQ(g.inv->GetMusicPrefs(), 0);
  g.ui->MusicOnButtonToggle();
  EXPECT_EQ(g.inv->GetMusicPrefs(), 0);
  EXPECT_EQ(g.ui->MusicIcon->sprite, "UI/MusicOff");
}

// Opening the tuning page moves the sliders, their change handlers apply the values to the wheels,
// and confirming writes the values last applied to the profile and the shared record. With nothing
// stored the sliders go to 0.25 and -5.
TEST_F(UIManagerTest, tuning_a_never_tuned_car_starts_from_the_defaults_and_moves_its_wheels) {
  test::GarageTestScene g;
  tw.StepFrames(1);
  g.ui->CarSettingsMode();
  EXPECT_FALSE(g.orbit->CanRotate);
  EXPECT_FALSE(g.ui->BaseUI->activeSelf());
  EXPECT_FLOAT_EQ(g.suspension->value(), 0.25f);
  EXPECT_FLOAT_EQ(g.camber->value(), -5.0f);
  ASSERT_EQ(g.ui->CurrentCarWheels.size(), 4u);  // the displayed car's own wheels
  for (auto& w : g.ui->CurrentCarWheels) {
    EXPECT_FLOAT_EQ(w->suspensionDistance(), 0.25f);
    EXPECT_FLOAT_EQ(w->camber(), -5.0f);
  }
  EXPECT_TRUE(tw.logs().Contains("Slider Value Change: 0.25"));
  // The menu waits for the camera glide: it is still off right after the press and on about a
  // second later.
  EXPECT_FALSE(g.ui->CarSettingsMenu->activeSelf());
  tw.StepSeconds(1.05f);
  EXPECT_TRUE(g.ui->CarSettingsMenu->activeSelf());

  // SetValue runs the bound handlers, which is how the new values become the current ones that
  // ConfirmSettings stores.
  g.suspension->SetValue(0.4f);
  g.camber->SetValue(3.0f);
  g.ui->ConfirmSettings();
  const std::string car = CarName();
  EXPECT_FLOAT_EQ(g.inv->GetCarSettings(CarSettings::Suspension, car), 0.4f);
  EXPECT_FLOAT_EQ(g.inv->GetCarSettings(CarSettings::Camber, car), 3.0f);
  EXPECT_FLOAT_EQ(g.shared->CarSuspension, 0.4f);
  EXPECT_FLOAT_EQ(g.shared->CarCamber, 3.0f);
  EXPECT_FALSE(g.ui->CarSettingsMenu->activeSelf());
  // The way back takes about a second too, and rotation and the base menu return with it. Until
  // then the menu stays hidden.
  tw.StepSeconds(1.05f);
  EXPECT_TRUE(g.orbit->CanRotate);
  EXPECT_TRUE(g.ui->BaseUI->activeSelf());
  EXPECT_FALSE(g.ui->isStartLerpingCarSettingsModeReverse);
}

TEST_F(UIManagerTest, confirming_without_moving_a_slider_stores_the_values_last_applied) {
  test::GarageTestScene g;
  g.inv->SetLastSelectedCar(1);
  // The car object doesn't exist yet, so the name it will have once shown is written out by hand,
  // "(Clone)" included.
  g.inv->SetCarSettings(CarSettings::Suspension, "GarageTestCar1(Clone)", 0.45f);
  g.inv->SetCarSettings(CarSettings::Camber, "GarageTestCar1(Clone)", 2.0f);
  tw.StepFrames(1);
  g.ui->CarSettingsMode();  // sliders go to car 1's stored values
  EXPECT_FLOAT_EQ(g.suspension->value(), 0.45f);
  g.ui->ConfirmSettings();
  // Lets the return glide finish before the next car is chosen and tuned.
  tw.StepSeconds(1.1f);

  // Car 2 was tuned to the same values: the sliders do not change, so nothing is re-applied and
  // the values carried over from car 1 are what confirmation stores.
  g.ui->SwitchRightSelection();
  const std::string car2 = CarName();
  g.inv->SetCarSettings(CarSettings::Suspension, car2, 0.45f);
  g.inv->SetCarSettings(CarSettings::Camber, car2, 2.0f);
  // These differ from the stored 0.45 and 2, so the values found after confirming show their
  // source: the current values, not the sliders and not the profile.
  g.ui->CurrentSuspensionValue = 0.3f;  // as if another car had applied these
  g.ui->CurrentCamberValue = 1.0f;
  g.ui->CarSettingsMode();
  g.ui->ConfirmSettings();
  // The confirmation replaces the stored 0.45 with 0.3, although the slider still stands at 0.45.
  EXPECT_FLOAT_EQ(g.inv->GetCarSettings(CarSettings::Suspension, car2), 0.3f);
  EXPECT_FLOAT_EQ(g.inv->GetCarSettings(CarSettings::Camber, car2), 1.0f);
  EXPECT_FLOAT_EQ(g.shared->CarSuspension, 0.3f);
}

TEST_F(UIManagerTest, delayed_wheel_align_reapplies_the_stored_camber) {
  test::GarageTestScene g;
  tw.StepFrames(1);
  // Opening the tuning page fills the list of the car's wheels, which DelayedWheelAlign then works
  // on.
  g.ui->CarSettingsMode();
  g.ui->ConfirmSettings();
  // This goes to the profile alone and the wheels still stand at -5, so a camber of 4 on them has
  // to come from the call below.
  g.inv->SetCarSettings(CarSettings::Camber, CarName(), 4.0f);
  g.ui->DelayedWheelAlign();
  for (auto& w : g.ui->CurrentCarWheels) EXPECT_FLOAT_EQ(w->camber(), 4.0f);
  EXPECT_FLOAT_EQ(g.ui->CurrentCamberValue, 4.0f);
  EXPECT_FLOAT_EQ(g.shared->CarCamber, 4.0f);
  EXPECT_FLOAT_EQ(g.shared->CarSuspension, 0.25f);
}

// A press puts new rims on the wheels and destroys the ones kept in PreviousRims. The index wraps
// among three rims: 0, 1, 2, back to 0, and from 0 down to 2.
TEST_F(UIManagerTest, rims_wrap_both_ways_with_exactly_one_copy_per_wheel) {
  test::GarageTestScene g;
  tw.StepFrames(1);
  g.ui->RimsSettings();
  EXPECT_TRUE(g.ui->PreviousRims.empty());  // opening mounts nothing
  EXPECT_EQ(g.ui->CurrentRimIndex, 0);

  // Must return void, since ASSERT_EQ leaves a function with a plain return. A failed assertion
  // ends just this helper, not the test that calls it.
  auto rimsOnWheels = [&](const std::string& model) {
    int n = 0;
    for (auto& wheel : g.ui->CurrentSelectedCar->GetComponent<CarBodiesHolder>()->Wheels) {
      ASSERT_EQ(wheel->transform()->childCount(), 1);
      EXPECT_EQ(wheel->transform()->GetChild(0)->gameObject->name(), model + "(Clone)");
      ++n;
    }
    EXPECT_EQ(n, 4);
  };
  g.ui->NextRim();
  g.ui->NextRim();
  // Destroyed copies still count as children until the frame ends, so counting before this step
  // would find more than one rim on a wheel.
  tw.StepFrames(1);  // the replaced copies go at the frame's end
  EXPECT_EQ(g.ui->CurrentRimIndex, 2);
  // Four and not eight: the list holds the rims now mounted, not the ones from the press before.
  EXPECT_EQ(g.ui->PreviousRims.size(), 4u);
  rimsOnWheels("GarageTestRim2");

  g.ui->NextRim();  // past the last: rim 0
  tw.StepFrames(1);
  EXPECT_EQ(g.ui->CurrentRimIndex, 0);
  rimsOnWheels("GarageTestRim0");
  g.ui->PreviousRim();  // before the first: the last
  tw.StepFrames(1);
  EXPECT_EQ(g.ui->CurrentRimIndex, 2);
  rimsOnWheels("GarageTestRim2");

  g.ui->ConfirmRims();
  EXPECT_EQ(g.inv->GetCarRims(CarName()), 2);
  EXPECT_EQ(g.shared->CarRimsIndex, 2);

  // The rims went with the car; the next press finds the old copies gone and mounts anew.
  g.ui->SwitchRightSelection();
  tw.StepFrames(1);
  // The rim index is not reset by the change of car, so this press goes on from 2 and wraps to 0.
  g.ui->NextRim();
  tw.StepFrames(1);
  EXPECT_EQ(g.ui->CurrentRimIndex, 0);
  rimsOnWheels("GarageTestRim0");
}

// Whether a car may be painted is checked before anything is touched. On a refusal the materials,
// the profile and the finish markers must keep their state.
TEST_F(UIManagerTest, paint_changes_only_cars_that_may_be_painted) {
  test::GarageTestScene g;
  tw.StepFrames(1);  // car 0 may not be painted
  CarAttributes* plain = g.ui->CurrentSelectedCar->GetComponent<CarAttributes>();
  // Lit by hand so that a refused ChangeMaterial which still cleared the markers would be noticed.
  g.finishMarkers[1]->SetActive(true);  // the marker of the last finish picked
  g.ui->ChangeMaterial(2);
  g.ui->ColorChanged(Color(1, 0, 0, 1));
  EXPECT_TRUE(g.finishMarkers[1]->activeSelf());
  EXPECT_FALSE(g.finishMarkers[2]->activeSelf());
  EXPECT_FLOAT_EQ(plain->BodyMaterial.GetFloat("_Metallic"), 0.0f);
  EXPECT_EQ(plain->BodyMaterial.color(), Color::white());
  EXPECT_FALSE(g.inv->IsMaterialSaved(CarName()));
  EXPECT_FALSE(g.inv->IsColorApplied(CarName()));

  // From car 0 a step left wraps to car 2.
  g.ui->SwitchLeftSelection();  // car 2 may be painted
  CarAttributes* paintable = g.ui->CurrentSelectedCar->GetComponent<CarAttributes>();
  g.ui->ColorChanged(Color(1, 0, 0, 1));
  g.ui->ChangeMaterial(2);
  // The intact and the destroyed body have separate materials, and both take the paint; otherwise
  // a wrecked car would change colour.
  EXPECT_EQ(paintable->BodyMaterial.color(), Color(1, 0, 0, 1));
  EXPECT_EQ(paintable->BodyDestroyedMaterial.color(), Color(1, 0, 0, 1));
  EXPECT_FLOAT_EQ(paintable->BodyMaterial.GetFloat("_Metallic"), 1.0f);
  EXPECT_FLOAT_EQ(paintable->BodyDestroyedMaterial.GetFloat("_Glossiness"), 1.0f);
  EXPECT_EQ(g.inv->GetColorMaterial(CarName()), 2);
  EXPECT_EQ(PlayerInventory::ColorToHex(Color32::From(g.inv->GetColor(CarName()))), "FF0000");
  EXPECT_EQ(g.inv->CurrentHUDColor, Color(1, 0, 0, 1));
  EXPECT_FALSE(g.finishMarkers[1]->activeSelf());
  EXPECT_TRUE(g.finishMarkers[2]->activeSelf());

  g.ui->ChangeMaterial(7);  // no such finish: nothing changes
  EXPECT_EQ(g.inv->GetColorMaterial(CarName()), 2);
  EXPECT_TRUE(g.finishMarkers[2]->activeSelf());
}

// The glide to the TV and the return have separate flags, and the return must clear the first
// before setting its own, or the two would pull the camera in opposite directions.
TEST_F(UIManagerTest, the_tv_glide_closes_in_and_the_return_gives_the_menu_back) {
  test::GarageTestScene g;
  tw.StepFrames(1);
  Transform* cam = g.cam->transform;
  g.ui->StartTVLerping();
  EXPECT_FALSE(g.orbit->CanRotate);
  tw.StepFrames(1);
  // One frame in, the camera has to be closer to the TV than its starting anchor is, which shows
  // that it moves gradually in the right direction.
  const float first = Distance(cam->position(), g.ui->TVCameraPos->position());
  EXPECT_LT(first, Distance(g.ui->CameraOriginalObject->position(), g.ui->TVCameraPos->position()));
  // The wait is long and the check allows 0.01, since the test asks the camera to come close to
  // the anchor and not to land on it exactly.
  tw.StepSeconds(30);
  EXPECT_LT(Distance(cam->position(), g.ui->TVCameraPos->position()), 0.01f);

  // Switched off by hand so that the menu found on later was put back by the return.
  g.ui->BaseUI->SetActive(false);
  g.ui->ReturnFromTVToSelection();
  EXPECT_FALSE(g.ui->isStartLerping);
  EXPECT_TRUE(g.ui->isStartLerpingReverse);
  tw.StepSeconds(1.05f);
  EXPECT_TRUE(g.ui->BaseUI->activeSelf());
  EXPECT_TRUE(g.orbit->CanRotate);
  // The menu and rotation come back after about a second while the camera may still be moving; the
  // return flag is read as cleared at 2.25 s.
  tw.StepSeconds(1.2f);
  EXPECT_FALSE(g.ui->isStartLerpingReverse);
}

TEST_F(UIManagerTest, daily_grants_pay_their_fixed_amounts) {
  test::GarageTestScene g;
  tw.StepFrames(1);
  const char* ops[] = {"_reward_one",  "_reward_two", "_reward_three", "_reward_four",
                       "_reward_five", "_reward_six", "_reward_seven"};
  const int amounts[] = {200, 400, 600, 800, 1000, 1200, 1500};
  int total = 0;
  for (int i = 0; i < 7; ++i) {
    // Grants are looked up by name, so the strings must match the registered operations letter for
    // letter.
    CallOperation(g.ui, ops[i]);
    // The amounts add up, so the cash runs 200, 600, 1200, 2000, 3000, 4200, 5700, and both cash
    // texts must follow without a frame being stepped.
    total += amounts[i];
    EXPECT_EQ(g.inv->GetCash(), total) << ops[i];
    EXPECT_EQ(g.cash->text, std::to_string(total));
    EXPECT_EQ(g.ui->StoreCashText->text, std::to_string(total));
  }
}

TEST_F(UIManagerTest, a_return_from_gameplay_skips_the_main_menu) {
  for (int goTogarage : {0, 1}) {
    test::TestWorld w;
    test::GarageTestScene g;
    GameObject* menu = GameObject::Create("MainMenu");
    g.ui->MainMenuCanvas = menu;
    // Read at start, so it has to be stored before the first frame. With 1 the main menu is
    // switched off and the garage shows straight away; the banner is shown in both cases.
    PlayerPrefs::SetInt("goTogarage", goTogarage);
    w.StepFrames(1);
    EXPECT_EQ(menu->activeSelf(), goTogarage == 0);
    EXPECT_TRUE(g.ads->bannerShown());
  }
}

}  // namespace
}  // namespace tv

namespace tv {
namespace {

// The stored switch drives the effect and the toggle at start; afterwards the toggle drives the
// effect and the stored switch. For either starting value the three must still agree after a flip.
TEST_F(UIManagerTest, the_effect_object_follows_the_stored_switch_and_the_toggle) {
  for (int hd : {0, 1}) {
    SCOPED_TRACE(hd);
    test::TestWorld w;
    test::GarageTestScene g;
    GameObject* effect;
    Toggle* toggle;
    {
      World::ConstructionScope scope;
      effect = GameObject::Create("PostProcessing");
      effect->AddComponent<PostProcessorShared>();
      toggle = GameObject::Create("HDToggle")->AddComponent<Toggle>();
      // The handler is bound by name, as a scene file would do it, so a rename of the operation
      // has to be carried through to this string.
      toggle->onValueChanged.AddPersistent(g.ui, "PostProcessorEffectsToggle");
      g.ui->PostProcessingToggle = toggle;
    }
    g.inv->SetHDMode(hd);
    w.StepFrames(1);
    EXPECT_EQ(effect->activeSelf(), hd == 1);
    EXPECT_EQ(toggle->isOn(), hd == 1);
    EXPECT_EQ(g.inv->GetHDMode(), hd);  // lining up at start stores nothing

    // Unlike the line-up at start, SetIsOn notifies, so the handler runs and stores the opposite
    // value: 0 becomes 1 and 1 becomes 0.
    toggle->SetIsOn(!toggle->isOn());
    EXPECT_EQ(effect->activeSelf(), hd == 0);
    EXPECT_EQ(g.inv->GetHDMode(), hd == 0 ? 1 : 0);
    EXPECT_EQ(toggle->isOn(), effect->activeSelf());
  }
}

}  // namespace
}  // namespace tv

namespace tv {
namespace {

// isReverese is true while the menu is open, and OtherButton uses it to decide between opening and
// closing. An animator must have just one of its two flags set, so each move sets one and clears
// the other.
TEST_F(UIManagerTest, the_other_menu_folds_out_and_back) {
  test::GarageTestScene g;
  std::vector<Animator*> lines;
  Animator* board;
  {
    World::ConstructionScope scope;
    GameObject* b = GameObject::Create("Leaderboard");
    board = b->AddComponent<Animator>();
    g.ui->LeaderboardButtonObject = b;
    for (const char* name : {"MoreGames", "Rate"}) {
      GameObject* l = GameObject::Create(name);
      lines.push_back(l->AddComponent<Animator>());
      g.ui->OtherLines.emplace_back(l);
    }
  }
  tw.StepFrames(1);
  g.ui->RevereseOtherButtons();  // closed already: only marks it closed
  EXPECT_FALSE(lines[0]->GetBool("Reverese"));
  g.ui->OtherButton();
  EXPECT_TRUE(g.ui->isReverese);
  EXPECT_TRUE(board->GetBool("Normal"));
  EXPECT_FALSE(board->GetBool("Reverese"));
  for (Animator* a : lines) EXPECT_TRUE(a->GetBool("Normal"));
  g.ui->OtherButton();  // open: closes
  EXPECT_FALSE(g.ui->isReverese);
  EXPECT_TRUE(board->GetBool("Reverese"));
  for (Animator* a : lines) {
    EXPECT_FALSE(a->GetBool("Normal"));
    EXPECT_TRUE(a->GetBool("Reverese"));
  }
  // Called directly in place of waiting for the fold-in to end; it switches off the leaderboard
  // button and the lines.
  g.ui->DelayedOff();
  EXPECT_FALSE(board->gameObject->activeSelf());
  for (Animator* a : lines) EXPECT_FALSE(a->gameObject->activeSelf());
}

// The box bars wait for the line bars. At 2 per second the lines are full after 0.5 s and the
// boxes 0.5 s later, so the checks at roughly 0.27, 0.57 and 1.17 s fall in the first phase, early
// in the second and after both.
TEST_F(UIManagerTest, the_line_bars_fill_then_the_box_bars_then_both_stop) {
  test::GarageTestScene g;
  Image *speedLine, *healthLine, *speedBox, *healthBox;
  {
    World::ConstructionScope scope;
    auto bar = [](const char* name) {
      Image* i = GameObject::Create(name)->AddComponent<Image>();
      i->SetFillAmount(0);
      return i;
    };
    speedLine = bar("SpeedLine");
    healthLine = bar("HealthLine");
    speedBox = bar("SpeedBox");
    healthBox = bar("HealthBox");
    g.ui->SpeedLineFiller = speedLine;
    g.ui->HealthLineFiller = healthLine;
    g.ui->SpeedBoxFiller = speedBox;
    g.ui->HealthBoxFiller = healthBox;
    // Set while the scope is open, so the filling begins with the first frame.
    g.ui->StartLineFilling = true;  // the scene starts the intro animation
  }
  tw.StepFrames(1);
  tw.StepSeconds(0.25f);  // 2 per second: half full
  EXPECT_NEAR(healthLine->fillAmount(), 0.5f, 0.05f);
  EXPECT_FLOAT_EQ(healthBox->fillAmount(), 0.0f);
  EXPECT_FALSE(g.ui->StartBoxFilling);
  tw.StepSeconds(0.3f);
  EXPECT_FLOAT_EQ(speedLine->fillAmount(), 1.0f);
  EXPECT_TRUE(g.ui->StartBoxFilling);
  tw.StepSeconds(0.6f);
  EXPECT_FLOAT_EQ(healthBox->fillAmount(), 1.0f);
  EXPECT_FLOAT_EQ(speedBox->fillAmount(), 1.0f);
  EXPECT_FALSE(g.ui->StartLineFilling);
  EXPECT_FALSE(g.ui->StartBoxFilling);
}

// Page openings are checked through the log, where the opened address appears. For rating, the
// application identifier is joined to the store's market prefix.
TEST_F(UIManagerTest, menu_buttons_open_their_pages_and_tell_analytics) {
  test::GarageTestScene g;
  tw.StepFrames(1);
  g.ui->MoreGamesLink = "https://example.org/dev";
  g.ui->ApplicationIdentifier = "com.example.tarvolo";
  g.ui->PrivacyPolicyLink = "https://example.org/privacy";
  g.ui->MoreGames();
  g.ui->RateUS();
  g.ui->PrivacyPolicyBtn();
  EXPECT_TRUE(tw.logs().Contains("https://example.org/dev"));
  EXPECT_TRUE(tw.logs().Contains("market://details?id=com.example.tarvolo"));
  EXPECT_TRUE(tw.logs().Contains("https://example.org/privacy"));
  g.ui->PsSelBtn();
  EXPECT_EQ(tw.analytics().Count("Ps_Select_Btn"), 1);
  // The car's name follows the event prefix without a separator, so each car gives an event name
  // of its own.
  EXPECT_EQ(tw.analytics().Count("Ps_Selected_CarNameGarageTestCar0(Clone)"), 1);
  EXPECT_TRUE(g.ads->mrecShown());
  g.ui->Logs("Garage_Opened");
  EXPECT_EQ(tw.analytics().Count("Garage_Opened"), 1);
  g.ui->test_drive();
  EXPECT_EQ(PlayerPrefs::GetInt("timing"), 1);
}

}  // namespace
}  // namespace tv
