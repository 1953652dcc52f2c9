/*
 * Checks the roadside and helper components around the driving rig: traffic cars that react to
 * being hit, a pole that sleeps, a prop that drifts, a mute switch for sounds and a launch shift
 * of a marker on the car. Each test adds its own objects to a rig that is already started, steps
 * the simulation, and reads the result from component fields, the log or the object's existence.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/time/Time.h"
#include "game/driving/CarAudioSourcesManager.h"
#include "game/driving/FFStart.h"
#include "game/driving/Movement.h"
#include "game/driving/PoleDestroy.h"
#include "game/driving/destroytraffic.h"
#include "tests/game/driving/DrivingRig.h"

namespace tv {
namespace {

struct TrafficPropsTest : ::testing::Test {
  test::DrivingRig rig;
  void SetUp() override { rig.Start(); }

  // A parked traffic car ahead with its body and a trigger around it.
  GameObject* TrafficCar(float z) {
    World::ConstructionScope scope;
    GameObject* t = GameObject::Create("TrafficCar");
    t->SetTag("Traffic");
    t->transform()->SetPosition({0, 1, z});
    auto* rb = t->AddComponent<Rigidbody>();
    // A kinematic body is not moved by forces or gravity, so the car stays parked at its z until
    // the player arrives.
    rb->SetIsKinematic(true);
    auto* box = t->AddComponent<BoxCollider>();
    box->SetSize({2.5f, 2, 5});
    box->SetIsTrigger(true);
    t->AddComponent<destroytraffic>();
    return t;
  }
};

TEST_F(TrafficPropsTest, a_traffic_car_rammed_by_the_player_brakes_and_is_gone_two_seconds_later) {
  // The Ref tests false once its object is destroyed, which is how the end of the car is observed;
  // a raw pointer would be left dangling.
  Ref<GameObject> traffic = TrafficCar(15);
  rig.car->gasInput = 1;
  // Stops at the first step that logs the contact, so the waits below count from the hit. 300
  // steps is only a cap, and the ASSERT after it tells a hit from running out of steps.
  for (int i = 0; i < 300 && !rig.tw.logs().Contains("COLLISION"); ++i) rig.Steps(1);
  ASSERT_TRUE(rig.tw.logs().Contains("COLLISION"));
  EXPECT_TRUE(rig.tw.logs().Contains("TestCar"));
  EXPECT_FLOAT_EQ(traffic->GetComponent<Rigidbody>()->drag(), 3);
  rig.Seconds(1.9f);
  EXPECT_TRUE(traffic);
  rig.Seconds(0.2f);
  EXPECT_FALSE(traffic);
}

TEST_F(TrafficPropsTest, another_object_touching_a_traffic_car_is_only_logged) {
  Ref<GameObject> traffic = TrafficCar(40);
  {
    World::ConstructionScope scope;
    GameObject* crate = GameObject::Create("Crate");
    // The crate starts above the trigger, whose top is at 1 + 2 / 2 = 2, and falls into it within
    // the second that follows.
    crate->transform()->SetPosition({0, 5, 40});
    crate->AddComponent<Rigidbody>();
    crate->AddComponent<BoxCollider>();
  }
  rig.Seconds(1);
  EXPECT_TRUE(rig.tw.logs().Contains("Crate"));
  EXPECT_FALSE(rig.tw.logs().Contains("COLLISION"));
  EXPECT_FLOAT_EQ(traffic->GetComponent<Rigidbody>()->drag(), 0);
  // Four seconds in all, well past the two after which a rammed car is gone.
  rig.Seconds(3);
  EXPECT_TRUE(traffic);
}

TEST_F(TrafficPropsTest, a_pole_rests_until_hit_and_a_moving_prop_drifts_at_its_velocity) {
  Rigidbody* poleBody;
  Movement* cloud;
  {
    World::ConstructionScope scope;
    GameObject* pole = GameObject::Create("Pole");
    pole->transform()->SetPosition({10, 2, 0});
    poleBody = pole->AddComponent<Rigidbody>();
    pole->AddComponent<BoxCollider>()->SetSize({0.3f, 4, 0.3f});
    pole->AddComponent<PoleDestroy>()->body = poleBody;
    cloud = GameObject::Create("Cloud")->AddComponent<Movement>();
    cloud->movementVector = {2, 0, -1};
  }
  rig.Steps(3);
  EXPECT_TRUE(poleBody->IsSleeping());
  const Vector3 standing = poleBody->transform->position();
  const Vector3 from = cloud->transform->position();
  rig.Seconds(2);
  EXPECT_TRUE(poleBody->IsSleeping());
  EXPECT_NEAR(Distance(poleBody->transform->position(), standing), 0, 1e-3f);
  // Two seconds at (2, 0, -1) a second make an offset of (4, 0, -2).
  EXPECT_NEAR(Distance(cloud->transform->position(), from + Vector3(4, 0, -2)), 0, 1e-3f);
}

TEST_F(TrafficPropsTest, mute_reaches_every_other_sound_and_never_the_managers_own) {
  CarAudioSourcesManager* manager;
  AudioSource *own, *engine, *radio;
  {
    World::ConstructionScope scope;
    GameObject* m = GameObject::Create("AudioManager");
    manager = m->AddComponent<CarAudioSourcesManager>();
    // This source sits on the manager's own object, which is what sets it apart from the two
    // below.
    own = m->AddComponent<AudioSource>();
    engine = GameObject::Create("Engine")->AddComponent<AudioSource>();
    radio = GameObject::Create("Radio")->AddComponent<AudioSource>();
  }
  rig.Steps(1);
  manager->MuteUnmuteSounds(true);
  EXPECT_TRUE(engine->mute);
  EXPECT_TRUE(radio->mute);
  EXPECT_FALSE(own->mute);
  // One line is logged for each source muted, here the engine and the radio. A further source
  // elsewhere in the scene would raise the count.
  EXPECT_EQ(rig.tw.logs().Count("Muting"), 2);
  // Muted by hand first, because an unmuted source would look the same whether the manager skipped
  // it or reset it.
  own->mute = true;
  manager->MuteUnmuteSounds(false);
  EXPECT_FALSE(engine->mute);
  EXPECT_FALSE(radio->mute);
  EXPECT_TRUE(own->mute);
}

TEST_F(TrafficPropsTest, launch_shift_returns_over_20_real_seconds_for_4_units) {
  GameObject* com = GameObject::Create("COMMarker", rig.carObject->transform());
  auto* ff = rig.carObject->AddComponent<FFStart>();
  ff->COM = com->transform();
  ff->DefaultPos = {0, 0.45f, 0};
  // The two positions differ only in z, by 4, which is the journeyLength expected below.
  ff->FFPos = {0, 0.45f, -4};
  com->transform()->SetLocalPosition(ff->DefaultPos);
  rig.Steps(1);
  EXPECT_TRUE(ff->FFStartEnable);
  ff->InitFF();
  EXPECT_FALSE(ff->FFStartEnable);
  EXPECT_FLOAT_EQ(ff->journeyLength, 4);
  rig.Seconds(1);
  EXPECT_LT(com->transform()->localPosition().z, -3);  // shifted most of the way
  rig.Seconds(1.1f);
  EXPECT_TRUE(ff->startReturnLerping);
  // 2.1 s after the start the return stands at 2.1 x 0.2 / 4 of the way.
  EXPECT_NEAR(com->transform()->localPosition().z, -4 + 4 * (2.1f * 0.2f / 4), 0.05f);
  // Now 19.9 s after the start: 19.9 x 0.2 / 4 = 0.995 of the way, so z is -4 + 3.98 = -0.02,
  // between the two bounds.
  rig.Seconds(17.8f);
  EXPECT_GT(com->transform()->localPosition().z, -0.05f);
  EXPECT_LT(com->transform()->localPosition().z, -0.01f);
  // At 20.2 s the same sum gives 1.01, past the end, and the marker must stop at exactly 0 without
  // overshooting.
  rig.Seconds(0.3f);
  EXPECT_FLOAT_EQ(com->transform()->localPosition().z, 0);
}

}  // namespace
}  // namespace tv
