/*
 * Bakes small scenes of box colliders into a navigation mesh and walks agents over them. A surface
 * bakes on its first frame, so the tests build the geometry, step one frame, and then query the
 * mesh or give an agent its destination. A destination is accepted at once but its path is ready a
 * frame later, which is why a further step comes before path status, corners or remaining distance
 * are read. Movement is then judged by stepping time and looking at the agent's transform.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "tests/testkit/TestWorld.h"

namespace tv {
namespace {

// The position is the centre and the size is the full extent, so a box 1 m high at y = -0.5 has
// its top at 0. Without a Rigidbody the collider counts as static scenery and is baked.
GameObject* Box(const std::string& name, const Vector3& pos, const Vector3& size) {
  GameObject* go = GameObject::Create(name);
  go->transform()->SetPosition(pos);
  go->AddComponent<BoxCollider>()->SetSize(size);
  return go;
}

struct NavMeshAgentTest : ::testing::Test {
  test::TestWorld tw;

  // A pavement 10 m wide from z = 0 to z = 60, top at y = 0.
  NavMeshSurface* Pavement() {
    // Centred at z = 30 with a length of 60, and at x = 0 with a width of 10, so the side edges
    // are at x = -5 and 5.
    Box("Pavement", {0, -0.5f, 30}, {10, 1, 60});
    return GameObject::Create("Nav")->AddComponent<NavMeshSurface>();
  }
  NavMeshAgent* Agent(const Vector3& at) {
    GameObject* go = GameObject::Create("Walker");
    go->transform()->SetPosition(at);
    return go->AddComponent<NavMeshAgent>();
  }
};

TEST_F(NavMeshAgentTest, surface_bakes_the_scene_static_colliders_at_start) {
  NavMeshSurface* s = Pavement();
  tw.StepFrames(1);
  ASSERT_NE(s->navMesh(), nullptr);
  EXPECT_GT(s->polygonCount(), 0);
  Vector3 on;
  EXPECT_TRUE(s->navMesh()->SamplePosition({0, 0, 30}, 1, on));
  // The baked height may differ a little from the collider's top, hence a quarter of a metre of
  // slack.
  EXPECT_NEAR(on.y, 0.0f, 0.25f);
  // Off the pavement, and inside the agent's radius of its edge, there is no mesh.
  EXPECT_FALSE(s->navMesh()->SamplePosition({20, 0, 30}, 1, on));
}

TEST_F(NavMeshAgentTest, dynamic_bodies_and_triggers_are_not_walked_on) {
  Box("Pavement", {0, -0.5f, 0}, {10, 1, 10});
  GameObject* crate = Box("Crate", {30, 0.5f, 0}, {6, 1, 6});
  // The Rigidbody is what makes the crate dynamic; otherwise it is the same kind of box as the
  // pavement.
  crate->AddComponent<Rigidbody>();
  Box("Zone", {-30, 0.5f, 0}, {6, 1, 6})->GetComponent<BoxCollider>()->SetIsTrigger(true);
  auto* s = GameObject::Create("Nav")->AddComponent<NavMeshSurface>();
  tw.StepFrames(1);
  ASSERT_NE(s->navMesh(), nullptr);
  Vector3 on;
  EXPECT_TRUE(s->navMesh()->SamplePosition({0, 0, 0}, 0.5f, on));
  // Both points lie exactly on the box tops (0.5 + 0.5 = 1), so a crate or zone baked by mistake
  // would be found well inside the 0.5 m search range.
  EXPECT_FALSE(s->navMesh()->SamplePosition({30, 1, 0}, 0.5f, on));
  EXPECT_FALSE(s->navMesh()->SamplePosition({-30, 1, 0}, 0.5f, on));
}

TEST_F(NavMeshAgentTest, the_layer_mask_and_the_bake_box_choose_what_is_walked_on) {
  struct Case {
    const char* name;
    int mask;
    Vector3 size;
    bool street, pavement, farPavement;
  };
  // A street (layer 0) with a pavement on layer 8 beside it, 100 m long.
  Box("Street", {0, -0.5f, 0}, {10, 1, 100});
  // Its top is at -0.35 + 0.5 = 0.15 and it covers x = 6 to 10, clear of the street's edge at x =
  // 5. The samples at x = 8 are on its middle line.
  GameObject* pave = Box("Pavement", {8, -0.35f, 0}, {4, 1, 100});
  pave->SetLayer(8);
  auto* s = GameObject::Create("Nav")->AddComponent<NavMeshSurface>();
  tw.StepFrames(1);
  // A size of zero sets no limit: the far sample at z = 40 is found with it. The 40 m box reaches
  // 20 m each way from the surface's object, which leaves z = 40 out, and its zero height doesn't
  // empty the bake.
  for (const Case& c : {Case{"everything", ~0, {0, 0, 0}, true, true, true},
                        Case{"pavement layer only", 1 << 8, {0, 0, 0}, false, true, true},
                        Case{"a 40 m box", ~0, {40, 0, 40}, true, true, false}}) {
    SCOPED_TRACE(c.name);
    s->layerMask = c.mask;
    s->size = c.size;
    // The first frame baked with the default settings, so each case must bake again after both
    // fields are set. Reusing one surface also shows that the new mesh replaces the last: the
    // street is there in the first case and gone in the second.
    s->BuildNavMesh();
    ASSERT_NE(s->navMesh(), nullptr);
    Vector3 on;
    EXPECT_EQ(s->navMesh()->SamplePosition({0, 0, 0}, 0.5f, on), c.street);
    EXPECT_EQ(s->navMesh()->SamplePosition({8, 0.15f, 0}, 0.5f, on), c.pavement);
    EXPECT_EQ(s->navMesh()->SamplePosition({8, 0.15f, 40}, 0.5f, on), c.farPavement);
  }
}

TEST_F(NavMeshAgentTest, agent_walks_to_its_destination_and_the_remaining_distance_runs_out) {
  Pavement();
  NavMeshAgent* a = Agent({0, 0, 5});
  tw.StepFrames(1);
  ASSERT_TRUE(a->SetDestination({0, 0, 25}));
  // Accepting the destination only queues the path; the next frame works it out.
  EXPECT_TRUE(a->pathPending());
  tw.StepFrames(1);
  EXPECT_FALSE(a->pathPending());
  EXPECT_EQ(a->pathStatus(), NavMeshPathStatus::PathComplete);
  // From z = 5 to z = 25 in a straight line is 20 m.
  EXPECT_NEAR(a->remainingDistance(), 20.0f, 0.5f);
  tw.StepSeconds(10);
  EXPECT_NEAR(a->transform->position().z, 25.0f, 0.05f);
  EXPECT_NEAR(a->remainingDistance(), 0.0f, 0.01f);
  EXPECT_NEAR(Magnitude(a->velocity()), 0.0f, 1e-4f);
}

TEST_F(NavMeshAgentTest, speed_and_turning_rate_bound_the_motion) {
  Pavement();
  NavMeshAgent* a = Agent({0, 0, 5});
  a->speed = 2;
  // At this rate the agent reaches 2 m/s in 0.002 s, so the ramp up doesn't spoil the distance
  // measured over one second.
  a->acceleration = 1000;
  a->autoBraking = false;
  a->angularSpeed = 90;
  a->transform->SetEulerAngles({0, 180, 0});  // facing away from the way it will walk
  tw.StepFrames(1);
  // 50 m away is 25 s of walking, so the agent can't arrive during the 3 s measured here.
  a->SetDestination({0, 0, 55});
  // One frame for the path and one to get moving, so that z0 is taken from an agent already at
  // full speed.
  tw.StepFrames(2);
  const float z0 = a->transform->position().z;
  tw.StepSeconds(1);
  EXPECT_NEAR(a->transform->position().z - z0, 2.0f, 0.1f);
  // 90 degrees a second: after about a second it has turned half way round.
  EXPECT_NEAR(Angle(a->transform->forward(), Vec3::back), 90.0f, 10.0f);
  // Three seconds at 90 degrees each would be 270, more than the 180 needed, so the turn must also
  // stop once it faces the way it walks.
  tw.StepSeconds(2);
  EXPECT_NEAR(Angle(a->transform->forward(), Vec3::forward), 0.0f, 1.0f);
}

TEST_F(NavMeshAgentTest,
       a_destination_beyond_the_mesh_end_gives_a_partial_path_that_ends_at_the_edge) {
  Pavement();
  NavMeshAgent* a = Agent({0, 0, 40});
  tw.StepFrames(1);
  a->SetDestination({0, 0, 80});
  tw.StepFrames(1);
  EXPECT_EQ(a->pathStatus(), NavMeshPathStatus::PathPartial);
  EXPECT_LT(a->pathEndPosition().z, 60.0f);
  EXPECT_GT(a->pathEndPosition().z, 58.5f);  // the edge, less the agent's radius
  tw.StepSeconds(10);
  EXPECT_NEAR(a->transform->position().z, a->pathEndPosition().z, 0.05f);
  EXPECT_LT(a->remainingDistance(), 0.01f);
}

TEST_F(NavMeshAgentTest, a_wall_across_the_way_is_walked_round) {
  Box("Ground", {0, -0.5f, 0}, {40, 1, 40});
  Box("Wall", {-4, 1.5f, 0}, {24, 3, 1});  // leaves a gap on the +x side
  GameObject::Create("Nav")->AddComponent<NavMeshSurface>();
  NavMeshAgent* a = Agent({0, 0, -10});
  tw.StepFrames(1);
  // The wall covers x = -16 to 8, right across the straight 20 m line. Going round its end at x =
  // 8 takes about 2 * sqrt(8² + 10²) = 25.6 m, so a remaining distance above 20.5 shows that the
  // length is measured along the bent path.
  a->SetDestination({0, 0, 10});
  tw.StepFrames(1);
  ASSERT_EQ(a->pathStatus(), NavMeshPathStatus::PathComplete);
  EXPECT_GE(a->corners().size(), 2u);
  EXPECT_GT(a->remainingDistance(), 20.5f);
  bool enteredWall = false;
  // The frame limit makes an agent that never arrives fail the checks below instead of looping for
  // ever.
  for (int i = 0; i < 900 && a->remainingDistance() > 0.01f; ++i) {
    tw.StepFrames(1);
    const Vector3 p = a->transform->position();
    // The wall is 1 m thick around z = 0, so crossing that band anywhere left of x = 8 counts as
    // walking through it.
    if (p.x < 8.0f && std::abs(p.z) < 0.5f) enteredWall = true;
  }
  EXPECT_FALSE(enteredWall);
  EXPECT_NEAR(Distance(a->transform->position(), {0, 0, 10}), 0.0f, 0.3f);
}

TEST_F(NavMeshAgentTest, an_agent_off_the_mesh_refuses_destinations_with_one_log_line) {
  Pavement();
  NavMeshAgent* a = Agent({100, 0, 0});
  tw.StepFrames(1);
  EXPECT_FALSE(a->isOnNavMesh());
  EXPECT_FALSE(a->SetDestination({0, 0, 10}));
  EXPECT_FALSE(a->SetDestination({0, 0, 20}));
  EXPECT_FALSE(a->pathPending());
  // Two refused calls leave one line between them, so a script that retries each frame doesn't
  // flood the log.
  EXPECT_EQ(tw.logs().Count("not on a navigation mesh"), 1);
  // Warped onto the mesh it walks.
  EXPECT_TRUE(a->Warp({0, 0, 10}));
  EXPECT_TRUE(a->SetDestination({0, 0, 20}));
}

TEST_F(NavMeshAgentTest, a_scene_without_walkable_geometry_bakes_nothing_and_says_so) {
  auto* s = GameObject::Create("Nav")->AddComponent<NavMeshSurface>();
  tw.StepFrames(1);
  // A failed bake leaves the mesh null, so callers must check it before sampling, as the tests
  // above do with ASSERT_NE.
  EXPECT_EQ(s->navMesh(), nullptr);
  EXPECT_TRUE(tw.logs().Contains("no navigation mesh baked"));
}

}  // namespace
}  // namespace tv
