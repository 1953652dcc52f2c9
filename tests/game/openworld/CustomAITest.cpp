/*
 * Tests pedestrians that walk along z in stages of forty metres over a navigation mesh. The
 * fixture lays a pavement and a mesh surface, and Walker places an agent with a CustomAI on it.
 * Each time a walker comes within half a metre of its destination, and no path is pending, it sets
 * the next one from where it stands. A PedestrianGroup sends its walkers back to their starting
 * places when it is switched on again.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "game/openworld/CustomAI.h"
#include "game/openworld/PedestrianGroup.h"
#include "tests/testkit/TestWorld.h"

namespace tv {
namespace {

struct CustomAITest : ::testing::Test {
  test::TestWorld tw;
  void SetUp() override {
    // A pavement from z = 0 to z = 120 that ends at a crossing.
    GameObject* p = GameObject::Create("Pavement");
    // The box is 120 m long around z = 60 and 1 m high around y = -0.5, so its top lies at y = 0,
    // the height at which walkers are placed.
    p->transform()->SetPosition({3, -0.5f, 60});
    p->AddComponent<BoxCollider>()->SetSize({4, 1, 120});
    GameObject::Create("Nav")->AddComponent<NavMeshSurface>();
  }
  CustomAI* Walker(const Vector3& at, Transform* parent = nullptr) {
    GameObject* go = GameObject::Create("Pedestrian", parent);
    go->transform()->SetPosition(at);
    auto* agent = go->AddComponent<NavMeshAgent>();
    agent->speed = 1.5f;
    agent->radius = 0.3f;
    return go->AddComponent<CustomAI>();
  }
};

TEST_F(CustomAITest, a_pedestrian_heads_forty_metres_along_z_and_on_from_where_it_arrives) {
  CustomAI* w = Walker({3, 0, 10});
  tw.StepFrames(1);
  ASSERT_TRUE(w->agent);
  EXPECT_FALSE(w->agent->autoBraking);
  EXPECT_EQ(w->agent->destination(), Vector3(3, 0, 50));
  bool arrivedOnce = false;
  // Passing 50 means that a second destination was set. The limit of 2400 frames makes a walker
  // that never arrives fail the ASSERT below instead of looping for ever.
  for (int i = 0; i < 60 * 40 && !arrivedOnce; ++i) {
    tw.StepFrames(1);
    arrivedOnce = w->agent->destination().z > 50.0f;
  }
  ASSERT_TRUE(arrivedOnce);
  const Vector3 at = w->transform->position();
  EXPECT_NEAR(at.z, 49.5f, 0.2f);  // within half a metre of the old destination
  // The next stage counts from the walker's position, not from the old destination: arriving near
  // 49.5 gives about 89.5, not 90.
  EXPECT_NEAR(w->agent->destination().z, at.z + 40.0f, 0.1f);
}

TEST_F(CustomAITest, no_new_destination_while_the_path_is_still_being_computed) {
  CustomAI* w = Walker({3, 0, 10});
  tw.StepFrames(1);
  // Nearly there, and a new request in flight: the walker leaves it alone.
  w->agent->Warp({3, 0, 49.7f});
  w->agent->SetDestination({3, 0, 50});
  tw.StepFrames(1);
  // The remaining distance alone would count as an arrival here, so only the pending path can hold
  // back a new destination.
  ASSERT_LT(w->agent->remainingDistance(), 0.5f);
  w->agent->SetDestination({3, 0, 100});
  ASSERT_TRUE(w->agent->pathPending());
  // Update is called directly because running a frame could finish the path request and end the
  // state under test.
  w->Update();
  EXPECT_EQ(w->agent->destination(), Vector3(3, 0, 100));
}

TEST_F(CustomAITest, a_pedestrian_walks_along_z_until_the_mesh_ends_and_stays_there) {
  CustomAI* w = Walker({3, 0, 10});
  // At 1.5 m/s, 90 s would cover 135 m, more than the 110 m left, so the walker has reached the
  // end well before this returns.
  tw.StepSeconds(90);
  const float end = w->transform->position().z;
  EXPECT_GT(end, 119.0f);
  EXPECT_LT(end, 120.0f);
  EXPECT_NEAR(w->transform->position().x, 3.0f, 0.05f);
  tw.StepSeconds(5);
  EXPECT_NEAR(w->transform->position().z, end, 0.01f);
}

TEST_F(CustomAITest, a_group_switched_on_again_starts_its_walkers_over) {
  GameObject* group = GameObject::Create("PedsHolder");
  group->AddComponent<PedestrianGroup>();
  CustomAI* a = Walker({3, 0, 5}, group->transform());
  CustomAI* b = Walker({3, 0, 20}, group->transform());
  tw.StepSeconds(20);
  EXPECT_GT(a->transform->position().z, 30.0f);
  group->SetActive(false);
  tw.StepFrames(1);
  // The positions are checked with no frame in between, so the return to the start has to happen
  // during the activation itself.
  group->SetActive(true);
  EXPECT_NEAR(a->transform->position().z, 5.0f, 0.01f);
  EXPECT_NEAR(b->transform->position().z, 20.0f, 0.01f);
  // Two seconds at 1.5 m/s cover about 3 m, from z = 5 to about 8.
  tw.StepSeconds(2);
  EXPECT_GT(a->transform->position().z, 7.0f);  // and walks again
}

}  // namespace
}  // namespace tv
