/*
 * Follows an order on the phone from the button press to the delivered car. CarClicked first needs
 * free space, then detaches the delivery point from the character and requests a rewarded video; a
 * watched video leads to a delayed delivery, after which the phone returns to its home screen and
 * the point is attached again. The tests step simulated time through these stages and read the
 * results from SharedObject, the analytics sink and the ad simulator. The fixture supplies the
 * managers and the phone's panels, so each stage has something to act on.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/gameplay/AutoAdWithSpin.h"
#include "game/gameplay/CarsHolder.h"
#include "game/gameplay/ScenesController.h"
#include "game/gameplay/SharedObject.h"
#include "game/monetisation/AdManager.h"
#include "game/openworld/PhoneManager.h"
#include "platform/ads/AdSimulator.h"
#include "platform/analytics/MemoryAnalyticsSink.h"
#include "tests/game/gameplay/GameplayRig.h"
#include "tests/testkit/TestWorld.h"

namespace tv {
namespace {

struct PhoneManagerTest : ::testing::Test {
  test::TestWorld tw;
  PhoneManager* pm = nullptr;
  GameObject* character = nullptr;
  ScenesController* sc = nullptr;

  void SetUp() override {
    GameObject::Create("AdManager")->AddComponent<AdManager>();
    GameObject::Create("SharedObject")->AddComponent<SharedObject>();
    sc = GameObject::Create("ScenesController")->AddComponent<ScenesController>();
    // Starts on foot, so a delivery that puts the player into a car shows as this flag turning
    // false.
    sc->isTPSChar = true;
    // A catalogue of the eleven cars the phone offers, so a delivery spawns a real car.
    test::RegisterCarModels();
    auto* cars = GameObject::Create("Cars")->AddComponent<CarsHolder>();
    // Indices run from 0 to 10, the same numbers CarClicked takes.
    for (int i = 0; i <= 10; ++i) cars->cars.push_back(PrefabRef{"Model" + std::to_string(i)});
    character = GameObject::Create("Character");
    character->AddComponent<Rigidbody>()->SetIsKinematic(true);
    auto* cap = character->AddComponent<CapsuleCollider>();
    cap->SetRadius(0.3f);
    cap->SetHeight(1.8f);
    // Half the height of 1.8 m, which puts the character's feet at its origin.
    cap->SetCenter({0, 0.9f, 0});
    GameObject* point = GameObject::Create("DeliveryPoint", character->transform());
    // Right 3 and ahead 4, as a child, so the point turns and moves with the character while it is
    // attached.
    point->transform()->SetLocalPosition({3, 0, 4});

    GameObject* phone = GameObject::Create("Phone");
    pm = phone->AddComponent<PhoneManager>();
    pm->realPlayer = character->transform();
    pm->transformToInstantiateProduct = point->transform();
    pm->mainScreen = GameObject::Create("WannaWatch", phone->transform());
    pm->MainMenuPhone = GameObject::Create("Home", phone->transform());
    // The home screen starts hidden and the other panels shown, the reverse of what a finished
    // delivery leaves, so each change can be seen.
    pm->MainMenuPhone->SetActive(false);
    pm->CarPanel = GameObject::Create("CarPanel", phone->transform());
    pm->PetPanel = GameObject::Create("PetPanel", phone->transform());
    pm->ChangePostion = GameObject::Create("ChangePostion", phone->transform());
    pm->ChangePostion->SetActive(false);
    tw.StepFrames(1);
  }
  // A wall across the character's front-right diagonal, `d` metres from half a metre above its
  // feet.
  void DiagonalWall(float d) {
    const Vector3 dir = Normalized(Vector3(1, 0, 1));
    GameObject* w = GameObject::Create("Wall");
    // The wall is 0.5 m thick, so adding half of that puts its near face at `d`. For d = 8 the
    // centre lies 8.25 m out, at x and z of about 5.83.
    w->transform()->SetPosition(Vector3(0, 0.5f, 0) + dir * (d + 0.25f));
    // Turns the thin side to face along the diagonal, so the wall stands square across it.
    w->transform()->SetEulerAngles({0, 45, 0});
    w->AddComponent<BoxCollider>()->SetSize({10, 3, 0.5f});
  }
};

TEST_F(PhoneManagerTest, the_free_space_check_looks_nine_metres_along_the_front_right_diagonal) {
  struct Case {
    const char* name;
    float wallAt;
    bool straightAhead;
    bool canSpawn;
  };
  for (const Case& c : {Case{"diagonal wall at 8 m", 8, false, false},
                        Case{"diagonal wall at 10 m", 10, false, true},
                        Case{"wall straight ahead only", 0, true, true}}) {
    SCOPED_TRACE(c.name);
    // Find gives null on the first pass, when there is no wall yet. Later passes remove the wall
    // of the case before, which would otherwise still block the diagonal.
    for (GameObject* g : std::vector<GameObject*>{GameObject::Find("Wall")})
      if (g) Destroy(g);
    tw.StepFrames(1);
    if (c.straightAhead) {
      GameObject* w = GameObject::Create("Wall");
      // Covers x from -3 to 0 and z from 2.75 to 3.25. The diagonal is already at x = 3 when it
      // reaches z = 3, so it passes well clear of this wall.
      w->transform()->SetPosition({-1.5f, 1, 3});
      w->AddComponent<BoxCollider>()->SetSize({3, 3, 0.5f});
    } else {
      DiagonalWall(c.wallAt);
    }
    tw.StepFrames(2);
    EXPECT_EQ(pm->CanSpawnHere(), c.canSpawn);
  }
}

TEST_F(PhoneManagerTest, no_room_shows_the_message_and_asks_for_no_video) {
  DiagonalWall(8);
  tw.StepFrames(2);
  const int videos = tw.ads().rewardedRequests;
  pm->CarClicked(3);
  EXPECT_TRUE(pm->ChangePostion->activeSelf());
  EXPECT_EQ(tw.ads().rewardedRequests, videos);
  // Still attached: the refusal comes before the point is detached, so there is nothing to undo.
  EXPECT_EQ(pm->transformToInstantiateProduct->parent(), character->transform());
}

TEST_F(PhoneManagerTest, vehicle_button_ten_delivers_car_ten_after_the_video) {
  AutoAdWithSpin* offer = GameObject::Create("FreeCash")->AddComponent<AutoAdWithSpin>();
  tw.StepFrames(1);
  pm->pHONEoN();
  // Opening the phone pauses the offer timer; the last check of this test sees it running again
  // after the delivery.
  EXPECT_FALSE(offer->SpinTimerIsRuning);
  pm->CarClicked(10);
  EXPECT_EQ(pm->tempInt, 10);
  EXPECT_EQ(tw.ads().rewardedRequests, 1);
  // Detached as soon as the video is requested, not when the car arrives.
  EXPECT_EQ(pm->transformToInstantiateProduct->parent(), nullptr);

  tw.StepSeconds(0.6f);  // the video ends; the car comes 1.2 s later
  // The waiting delivery call goes by this name for a car as well.
  EXPECT_TRUE(pm->IsInvoking("CreateHeli"));
  EXPECT_EQ(SharedObject::Instance->CarIndex, 0);
  tw.StepSeconds(1.0f);
  // At 1.6 s the car is not due yet; by 1.72 s it has come. With the delay of 1.2 s, the video
  // must have ended between 0.4 and 0.52 s. The event name counts from one, so car 10 reports 11.
  EXPECT_EQ(tw.analytics().Count("MobileCarSpawn11"), 0);
  tw.StepSeconds(0.12f);
  EXPECT_EQ(SharedObject::Instance->CarIndex, 10);
  EXPECT_EQ(tw.analytics().Count("MobileCarSpawn11"), 1);
  EXPECT_FALSE(sc->isTPSChar);  // the scene switched the player into the car
  // The phone screen outlasts the car's arrival for a moment and closes within the next 0.1 s.
  EXPECT_TRUE(pm->mainScreen->activeSelf());
  tw.StepSeconds(0.1f);
  EXPECT_FALSE(pm->mainScreen->activeSelf());
  EXPECT_TRUE(pm->MainMenuPhone->activeSelf());
  EXPECT_FALSE(pm->CarPanel->activeSelf());
  EXPECT_FALSE(pm->PetPanel->activeSelf());
  EXPECT_EQ(pm->transformToInstantiateProduct->parent(), character->transform());
  EXPECT_TRUE(offer->SpinTimerIsRuning);  // the offer timer started over
}

TEST_F(PhoneManagerTest, turning_during_the_video_does_not_move_the_delivery_point) {
  const Vector3 before = pm->transformToInstantiateProduct->position();
  pm->CarClicked(2);
  character->transform()->SetEulerAngles({0, 90, 0});
  character->transform()->SetPosition({1, 0, 0});
  // Stops short of the delivery, while the point is still detached and must ignore both the turn
  // and the step.
  tw.StepSeconds(0.6f + 1.0f);
  EXPECT_NEAR(Distance(pm->transformToInstantiateProduct->position(), before), 0.0f, 1e-4f);
  tw.StepSeconds(0.5f);
  // Re-attached, it is back ahead and to the right of the character.
  EXPECT_NEAR(Distance(pm->transformToInstantiateProduct->position(),
                       character->transform()->TransformPoint({3, 0, 4})),
              0.0f, 1e-4f);
}

TEST_F(PhoneManagerTest,
       an_unwatched_video_or_no_ad_manager_delivers_nothing_and_leaves_the_point_detached) {
  struct Case {
    const char* name;
    RewardedOutcome outcome;
    bool noAds;
  };
  for (const Case& c : {Case{"closed early", RewardedOutcome::Close, false},
                        Case{"no ad manager", RewardedOutcome::Complete, true}}) {
    SCOPED_TRACE(c.name);
    tw.ads().settings.rewarded = c.outcome;
    // Stays null from here on, so this case has to come last. Its outcome is Complete, so a failed
    // video cannot be the reason that nothing arrives.
    if (c.noAds) pm->AdsHandler = nullptr;
    pm->CarClicked(4);
    // Longer than the video and the 1.2 s delay together, so a delivery that was merely late would
    // be caught.
    tw.StepSeconds(3);
    EXPECT_EQ(SharedObject::Instance->CarIndex, 0);
    EXPECT_EQ(tw.analytics().Count("MobileCarSpawn5"), 0);
    EXPECT_EQ(pm->transformToInstantiateProduct->parent(), nullptr);
    // Puts the point back on the character, which also gives the next case an attached point to
    // start from.
    pm->DisableWannaWatch();
    EXPECT_EQ(pm->transformToInstantiateProduct->parent(), character->transform());
  }
}

TEST_F(PhoneManagerTest, an_index_outside_the_eleven_vehicles_delivers_nothing) {
  // The nearest values on either side of the valid 0 to 10. CreateNow is called directly, which
  // skips the space check and the video.
  for (int bad : {-1, 11}) {
    pm->tempInt = bad;
    pm->CreateNow();
  }
  EXPECT_EQ(SharedObject::Instance->CarIndex, 0);
  EXPECT_TRUE(sc->isTPSChar);
  EXPECT_EQ(tw.analytics().events().size(), 0u);
}

}  // namespace
}  // namespace tv
