/*
 * Checks how a pedestrian swaps its walking figure for a ragdoll when the player touches its
 * trigger. A hit shows the current ragdoll, lets it go from the pedestrian, switches the trigger
 * off and keeps an inactive spare as RagdollClone. Hiding and showing the pedestrian makes that
 * spare the current ragdoll and switches the trigger back on. The tests produce hits by moving a
 * kinematic box into the trigger and out again over a few frames.
 */
#include <gtest/gtest.h>

#include "engine/core/Prefab.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/openworld/RagdollSwitcher.h"
#include "tests/testkit/TestWorld.h"

namespace tv {
namespace {

struct RagdollSwitcherTest : ::testing::Test {
  test::TestWorld tw;
  RagdollSwitcher* ped = nullptr;
  GameObject* normal = nullptr;
  GameObject* ragdoll = nullptr;

  void SetUp() override {
    // Registered under a name so that the same ragdoll can be built again.
    Prefabs::Register("TestRagdoll", [](Transform* parent) {
      GameObject* r = GameObject::Create("TestRagdoll", parent);
      r->AddComponent<Rigidbody>()->SetMass(60);
      auto* c = r->AddComponent<CapsuleCollider>();
      c->SetRadius(0.25f);
      c->SetHeight(1.7f);
      return r;
    });
    GameObject::Create("Ground")->AddComponent<BoxCollider>()->SetSize({100, 0.2f, 100});
    GameObject* root = GameObject::Create("Pedestrian");
    // The ground is 0.2 m thick and centred on zero, so its top, where the pedestrian stands, is
    // at 0.1.
    root->transform()->SetPosition({0, 0.1f, 10});
    auto* box = root->AddComponent<BoxCollider>();
    box->SetSize({0.8f, 1.8f, 0.8f});
    box->SetCenter({0, 0.9f, 0});
    box->SetIsTrigger(true);
    normal = GameObject::Create("NormalPed", root->transform());
    ragdoll = BuildPrefab("TestRagdoll", root->transform());
    // The capsule is 1.7 m tall, so its lower end starts 0.05 m above the pedestrian's feet and
    // clear of the ground.
    ragdoll->transform()->SetLocalPosition({0, 0.9f, 0});
    ragdoll->SetActive(false);
    ped = root->AddComponent<RagdollSwitcher>();
    ped->NoramlPed = normal;
    ped->RagdollPed = ragdoll;
    tw.StepFrames(1);
  }
  GameObject* Toucher(const std::string& tag) {
    GameObject* go = GameObject::Create(tag);
    go->SetTag(tag);
    // Ten metres from the pedestrian, well outside its trigger, so the object touches nothing
    // until Touch moves it.
    go->transform()->SetPosition({0, 1, 0});
    go->AddComponent<Rigidbody>()->SetIsKinematic(true);
    go->AddComponent<BoxCollider>()->SetSize({1, 1, 1});
    return go;
  }
  // Goes in and back out with frames after each move, so physics sees both the overlap and its
  // end, and a second call is a new entry.
  void Touch(GameObject* who) {
    who->transform()->SetPosition({0, 1, 10});
    tw.StepFrames(3);
    who->transform()->SetPosition({0, 1, 0});
    tw.StepFrames(3);
  }
};

TEST_F(RagdollSwitcherTest, only_the_player_turns_a_pedestrian_into_a_ragdoll) {
  struct Case {
    const char* tag;
    bool falls;
  };
  // The player comes last because its hit switches the trigger off, after which the other tags
  // would prove nothing.
  for (const Case& c : {Case{"Traffic", false}, Case{"Untagged", false}, Case{"Player", true}}) {
    SCOPED_TRACE(c.tag);
    GameObject* who = Toucher(c.tag);
    Touch(who);
    EXPECT_EQ(ragdoll->activeSelf(), c.falls);
    EXPECT_EQ(normal->activeSelf(), !c.falls);
    Destroy(who);
  }
  // A spare ragdoll waits, inactive, under the pedestrian; the trigger is off.
  ASSERT_TRUE(ped->RagdollClone);
  EXPECT_FALSE(ped->RagdollClone->activeSelf());
  EXPECT_EQ(ped->RagdollClone->transform()->parent(), ped->transform);
  EXPECT_FALSE(ped->GetComponent<BoxCollider>()->enabled());
}

TEST_F(RagdollSwitcherTest, a_pedestrian_hit_twice_falls_once_and_the_ragdoll_stays_where_it_fell) {
  GameObject* player = Toucher("Player");
  Touch(player);
  Ref<GameObject> spare = ped->RagdollClone;
  // The pedestrian walks on; the used ragdoll does not go with it.
  tw.StepSeconds(2);
  const Vector3 fell = ragdoll->transform()->position();
  ped->transform->SetPosition({5, 0.1f, 30});
  tw.StepFrames(2);
  EXPECT_LT(Distance(ragdoll->transform()->position(), fell), 0.2f);
  ped->transform->SetPosition({0, 0.1f, 10});
  Touch(player);
  // A second fall would have put a new spare here; the same object shows that the second touch did
  // nothing.
  EXPECT_EQ(ped->RagdollClone, spare);
  EXPECT_TRUE(normal->activeSelf() == false);
}

TEST_F(RagdollSwitcherTest, shown_again_the_pedestrian_walks_with_a_fresh_ragdoll) {
  GameObject* player = Toucher("Player");
  Touch(player);
  Ref<GameObject> spare = ped->RagdollClone;
  // Hiding and showing the pedestrian is the whole reset; no other call is needed.
  ped->gameObject->SetActive(false);
  ped->gameObject->SetActive(true);
  EXPECT_EQ(ped->RagdollPed, spare);
  EXPECT_TRUE(normal->activeSelf());
  EXPECT_TRUE(ped->GetComponent<BoxCollider>()->enabled());
  Touch(player);
  EXPECT_TRUE(spare->activeSelf());
  // The old spare is now the fallen ragdoll, so a different object has to wait as the next spare.
  EXPECT_NE(ped->RagdollClone, spare);
}

}  // namespace
}  // namespace tv
