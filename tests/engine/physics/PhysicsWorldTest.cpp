/*
 * Runs the 3D physics world step by step and checks what scripts can see of it: callbacks, ray
 * hits, body motion and when a body is rebuilt. The fixture makes boxes, balls and listeners; the
 * listeners write into one shared log of text entries, and the tests count entries or compare
 * their order. Each frame stepped is one fixed step of 0.02 s, so expected positions and counts
 * follow from simple arithmetic. Where a test loops over cases, it destroys its objects and steps
 * once more, so that nothing is left standing in the next case.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/time/Time.h"
#include "tests/testkit/TestWorld.h"

namespace tv {
namespace {

// Writes every physics callback it hears as "<object>:<Kind>:<other>".
class Listener : public MonoBehaviour {
  TV_CLASS(Listener, MonoBehaviour)
 public:
  static void Reflect(Reflector<Listener>&) {}
  // Not owned. While it is null, callbacks are not logged, but collisions are still collected and
  // onEnter still runs.
  std::vector<std::string>* log = nullptr;
  // Holds the enters alone, so its size is the number of collisions begun.
  std::vector<Collision> collisions;
  std::function<void(Collider*)> onEnter;
  void Note(const char* kind, const GameObject* other) {
    if (log) log->push_back(gameObject->name() + ":" + kind + ":" + (other ? other->name() : "?"));
  }
  void OnTriggerEnter(Collider* c) override {
    // Logged before onEnter runs, because that handler may destroy the other object.
    Note("TriggerEnter", c->gameObject);
    if (onEnter) onEnter(c);
  }
  void OnTriggerStay(Collider* c) override { Note("TriggerStay", c->gameObject); }
  void OnTriggerExit(Collider* c) override { Note("TriggerExit", c->gameObject); }
  void OnCollisionEnter(const Collision& c) override {
    Note("CollisionEnter", c.gameObject);
    collisions.push_back(c);
  }
  void OnCollisionExit(const Collision& c) override { Note("CollisionExit", c.gameObject); }
};

struct PhysicsWorldTest : ::testing::Test {
  test::TestWorld tw;
  std::vector<std::string> log;

  GameObject* Box(const std::string& name, const Vector3& pos, const Vector3& size,
                  bool trigger = false) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(pos);
    auto* b = go->AddComponent<BoxCollider>();
    b->SetSize(size);
    b->SetIsTrigger(trigger);
    return go;
  }
  Listener* Listen(GameObject* go) {
    auto* l = go->AddComponent<Listener>();
    l->log = &log;
    return l;
  }
  // A ball coasting along +X with no gravity.
  Rigidbody* Ball(const std::string& name, const Vector3& pos, const Vector3& v) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(pos);
    // With a radius of 0.25, a ball touches a face while its centre is still 0.25 away; the
    // timings in the tests below include this.
    go->AddComponent<SphereCollider>()->SetRadius(0.25f);
    auto* rb = go->AddComponent<Rigidbody>();
    rb->SetUseGravity(false);
    rb->SetAngularDrag(0);
    rb->SetVelocity(v);
    return rb;
  }
  int Count(const std::string& entry) const {
    return static_cast<int>(std::count(log.begin(), log.end(), entry));
  }
  // A frame exactly as long as the fixed step gives one physics step per frame, so n is also the
  // number of steps.
  void Steps(int n) { tw.StepFrames(n, Time::fixedDeltaTime); }
};

TEST_F(PhysicsWorldTest, falling_box_comes_to_rest_on_the_ground_and_its_transform_follows) {
  Box("Ground", {0, -0.5f, 0}, {20, 1, 20});
  GameObject* crate = Box("Crate", {0, 3, 0}, {1, 1, 1});
  crate->AddComponent<Rigidbody>()->SetMass(10);
  // Three seconds: the 2.5 m drop takes about 0.7 s and the rest is time to settle. The centre
  // then lies half the crate's height above the ground's top at y = 0.
  Steps(150);
  EXPECT_NEAR(crate->transform()->position().y, 0.5f, 0.03f);
  EXPECT_LT(Magnitude(crate->GetComponent<Rigidbody>()->velocity()), 0.05f);
}

TEST_F(PhysicsWorldTest, trigger_reports_one_enter_stays_and_one_exit_for_one_pass) {
  Listen(Box("Gate", {0, 0, 0}, {1, 2, 2}, true));
  Listen(Ball("Ball", {-3, 0, 0}, {5, 0, 0})->gameObject);
  Steps(100);  // 6 m of travel: in, through and out
  EXPECT_EQ(Count("Gate:TriggerEnter:Ball"), 1);
  EXPECT_EQ(Count("Ball:TriggerEnter:Gate"), 1);
  EXPECT_EQ(Count("Gate:TriggerExit:Ball"), 1);
  EXPECT_EQ(Count("Ball:TriggerExit:Gate"), 1);
  // Overlapping for (1 m + 0.5 m) / 5 m/s = 0.3 s, one stay per step after the enter.
  EXPECT_NEAR(Count("Gate:TriggerStay:Ball"), 14, 2);
  auto at = [&](const std::string& e) {
    // A missing entry gives the log's size and would sort last, so the order checks mean something
    // only because the counts above prove the entries exist.
    return std::find(log.begin(), log.end(), e) - log.begin();
  };
  EXPECT_LT(at("Gate:TriggerEnter:Ball"), at("Gate:TriggerStay:Ball"));
  EXPECT_LT(at("Gate:TriggerStay:Ball"), at("Gate:TriggerExit:Ball"));
}

TEST_F(PhysicsWorldTest, static_and_kinematic_colliders_raise_trigger_events) {
  Listen(Box("Zone", {0, 0, 0}, {2, 2, 2}, true));
  // Neither the zone nor the wall has a Rigidbody, yet their overlap must still be reported.
  Box("Wall", {0.5f, 0, 0}, {0.2f, 1, 1});
  GameObject* k = Box("Lift", {5, 0, 0}, {0.5f, 0.5f, 0.5f});
  auto* rb = k->AddComponent<Rigidbody>();
  rb->SetIsKinematic(true);
  Steps(1);
  EXPECT_EQ(Count("Zone:TriggerEnter:Wall"), 1);
  // The move is carried out by the next step, taking the lift from x = 5 into the middle of the
  // zone.
  rb->MovePosition({0, 0, 0});
  Steps(2);
  EXPECT_EQ(Count("Zone:TriggerEnter:Lift"), 1);
}

// The other side always hears the end of an overlap, however it ends.
TEST_F(PhysicsWorldTest, exit_is_delivered_when_either_side_goes_away) {
  struct Case {
    const char* name;
    std::function<void(GameObject* zone, GameObject* block)> end;
    // The entry expected from the side that stays. What the side going away hears is not checked.
    const char* expected;
  };
  const std::vector<Case> cases = {
      {"block deactivated", [](GameObject*, GameObject* b) { b->SetActive(false); },
       "Zone:TriggerExit:Block"},
      {"block collider disabled",
       [](GameObject*, GameObject* b) { b->GetComponent<BoxCollider>()->SetEnabled(false); },
       "Zone:TriggerExit:Block"},
      {"block destroyed", [](GameObject*, GameObject* b) { Destroy(b); }, "Zone:TriggerExit:Block"},
      {"zone deactivated", [](GameObject* z, GameObject*) { z->SetActive(false); },
       "Block:TriggerExit:Zone"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases reuse the same object names, so entries from the last one, including those from
    // its clean-up, would upset the counts.
    log.clear();
    GameObject* zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, true);
    GameObject* block = Box("Block", {0, 0, 0}, {0.5f, 0.5f, 0.5f});
    Listen(zone);
    Listen(block);
    Steps(2);
    ASSERT_EQ(Count("Zone:TriggerEnter:Block"), 1);
    // These read as null once the object is destroyed, so the clean-up below doesn't destroy the
    // block a second time in the case that already did.
    Ref<GameObject> zoneRef = zone, blockRef = block;
    c.end(zone, block);
    Steps(2);
    EXPECT_EQ(Count(c.expected), 1);
    if (zoneRef) Destroy(zoneRef.get());
    if (blockRef) Destroy(blockRef.get());
    Steps(1);
  }
}

TEST_F(PhysicsWorldTest, trigger_enabled_while_overlapping_enters_on_the_next_step) {
  GameObject* zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, true);
  Listen(zone);
  Box("Block", {0, 0, 0}, {0.5f, 0.5f, 0.5f});
  // Disabled before the first step, so the pair has never been reported when the zone is switched
  // on again.
  zone->GetComponent<BoxCollider>()->SetEnabled(false);
  Steps(3);
  EXPECT_EQ(Count("Zone:TriggerEnter:Block"), 0);
  zone->GetComponent<BoxCollider>()->SetEnabled(true);
  // Nothing has moved: enabling the collider is enough for an overlap already there to count as
  // new.
  Steps(1);
  EXPECT_EQ(Count("Zone:TriggerEnter:Block"), 1);
}

TEST_F(PhysicsWorldTest, a_handler_may_destroy_the_other_object_and_later_events_skip_it) {
  GameObject* zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, true);
  Listener* l = Listen(zone);
  // The object is only marked here and goes later, so the rest of the step still meets it and has
  // to skip it.
  l->onEnter = [](Collider* other) { Destroy(other->gameObject); };
  GameObject* a = Box("A", {0, 0, 0}, {0.5f, 0.5f, 0.5f});
  Listen(a);
  Steps(3);
  EXPECT_EQ(Count("Zone:TriggerEnter:A"), 1);
  EXPECT_EQ(Count("A:TriggerStay:Zone"), 0);  // pending destruction: skipped
  // The zone still hears the end of the overlap that its own handler brought about.
  EXPECT_EQ(Count("Zone:TriggerExit:A"), 1);
}

TEST_F(PhysicsWorldTest, collision_reports_once_with_the_speed_of_impact) {
  Listen(Box("Wall", {2, 0, 0}, {0.5f, 3, 3}));
  Rigidbody* ball = Ball("Ball", {0, 0, 0}, {8, 0, 0});
  Listener* l = Listen(ball->gameObject);
  // The wall's near face is at x = 1.75, so the ball touches it with its centre at 1.5, after
  // about 0.19 s. The remaining second shows that the contact isn't reported as new again.
  Steps(60);
  EXPECT_EQ(Count("Wall:CollisionEnter:Ball"), 1);
  ASSERT_EQ(l->collisions.size(), 1u);
  EXPECT_EQ(l->collisions[0].gameObject->name(), "Wall");
  // This must be the speed before the impact is resolved; afterwards the ball has lost or turned
  // its velocity.
  EXPECT_NEAR(Magnitude(l->collisions[0].relativeVelocity), 8.0f, 0.2f);
  EXPECT_FALSE(l->collisions[0].contacts.empty());
}

TEST_F(PhysicsWorldTest, ray_reaches_a_wall_within_its_length_only) {
  struct Case {
    float wall;
    bool hit;
  };
  for (Case c : {Case{8, true}, Case{10, false}}) {
    SCOPED_TRACE(c.wall);
    // Half of the 0.5 m depth is added to the centre so that the near face lies at exactly c.wall.
    // With a 9 m ray, the face at 8 is hit and the one at 10 is out of reach.
    GameObject* wall = Box("Wall", {0, 1, c.wall + 0.25f}, {4, 4, 0.5f});
    // No step has run since the wall was placed, so this call brings it to where the ray can find
    // it.
    Physics::SyncTransforms();
    RaycastHit hit;
    EXPECT_EQ(Physics::Raycast({0, 1, 0}, Vec3::forward, hit, 9.0f), c.hit);
    if (c.hit) {
      EXPECT_NEAR(hit.distance, 8.0f, 1e-3f);
      EXPECT_EQ(hit.collider->gameObject, wall);
      EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
    }
    Destroy(wall);
    // Destruction needs a step to finish. A wall left at 8 m would be hit in the second case too.
    Steps(1);
  }
}

TEST_F(PhysicsWorldTest, ray_skips_the_collider_it_starts_in_and_triggers_unless_asked) {
  Box("Inside", {0, 0, 0}, {2, 2, 2});
  Box("Trigger", {0, 0, 3}, {1, 1, 1}, true);
  GameObject* far = Box("Far", {0, 0, 6}, {1, 1, 1});
  Steps(1);
  RaycastHit hit;
  // The ray starts at the centre of Inside and passes through Trigger, whose near face is at z =
  // 2.5, before it reaches Far at 5.5.
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vec3::forward, hit, 20));
  EXPECT_EQ(hit.collider->gameObject, far);
  // With triggers included, the nearest hit wins, so Trigger now hides Far.
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vec3::forward, hit, 20, LayerMask::kDefaultRaycastLayers,
                               QueryTriggerInteraction::Collide));
  EXPECT_EQ(hit.collider->gameObject->name(), "Trigger");
}

TEST_F(PhysicsWorldTest, ray_layer_mask_and_ignore_raycast_layer) {
  LayerMask::SetLayerName(9, "Props");
  GameObject* prop = Box("Prop", {0, 0, 3}, {1, 1, 1});
  prop->SetLayer(9);
  GameObject* hidden = Box("Hidden", {0, 0, 5}, {1, 1, 1});
  hidden->SetLayer(LayerMask::kIgnoreRaycast);
  Box("Back", {0, 0, 8}, {1, 1, 1});
  Steps(1);
  RaycastHit hit;
  // Prop is taken out by the mask given here and Hidden by the default mask, which lacks its
  // layer. That leaves Back, the farthest of the three.
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vec3::forward, hit, 20,
                               LayerMask::kDefaultRaycastLayers & ~LayerMask::GetMask({"Props"})));
  EXPECT_EQ(hit.collider->gameObject->name(), "Back");
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vec3::forward, hit, 20, LayerMask::GetMask({"Props"})));
  EXPECT_EQ(hit.collider->gameObject, prop);
  EXPECT_EQ(LayerMask::NameToLayer("Props"), 9);
  // An unknown name gives -1, which is not a layer and must not be used as a shift count.
  EXPECT_EQ(LayerMask::NameToLayer("Nope"), -1);
}

TEST_F(PhysicsWorldTest, ignored_layers_pass_through_each_other) {
  LayerMask::SetLayerName(10, "Ghost");
  // The wall stays on layer 0, so this pair covers it and the ball.
  Physics::IgnoreLayerCollision(10, 0);
  Box("Wall", {2, 0, 0}, {0.5f, 3, 3});
  Rigidbody* ball = Ball("Ball", {0, 0, 0}, {8, 0, 0});
  // The layer changes after the collider and body were added, so the collision filter must follow
  // a later change.
  ball->gameObject->SetLayer(10);
  Steps(50);
  // Unhindered, the ball covers 8 m in the second stepped. Had the wall stopped it, it would be
  // near x = 1.5.
  EXPECT_GT(ball->transform->position().x, 5.0f);
}

TEST_F(PhysicsWorldTest, drag_slows_a_body_as_v_times_one_minus_drag_dt) {
  Rigidbody* a = Ball("A", {0, 0, 0}, {10, 0, 0});
  Rigidbody* b = Ball("B", {0, 5, 0}, {10, 0, 0});
  a->SetDrag(5.5f);
  b->SetDrag(0.05f);
  Steps(1);
  // One step gives 10 * (1 - 0.11) = 8.9. An exponential decay would give about 8.96, which the
  // tolerance rejects, so the formula itself is fixed here.
  EXPECT_NEAR(a->velocity().x, 10.0f * (1 - 5.5f * 0.02f), 1e-3f);
  Steps(49);
  // After 50 steps, 10 * 0.89^50 is about 0.03, while the lightly damped ball keeps 10 * 0.999^50,
  // about 9.5.
  EXPECT_LT(a->velocity().x, 0.05f);
  EXPECT_GT(b->velocity().x, 9.0f);
}

TEST_F(PhysicsWorldTest, kinematic_switch_stops_a_body_dead_and_releases_it_at_rest) {
  Rigidbody* ball = Ball("Ball", {0, 0, 0}, {10, 0, 0});
  Steps(5);
  ball->SetIsKinematic(true);
  // Compared exactly: the switch clears the velocity at once, without waiting for a step.
  EXPECT_EQ(ball->velocity(), Vector3(0));
  const Vector3 at = ball->transform->position();
  Steps(10);
  EXPECT_EQ(ball->transform->position(), at);
  ball->SetIsKinematic(false);
  ball->SetUseGravity(true);
  Steps(10);
  // The old 10 m/s must not come back on release. In 0.2 s the ball may only fall, about 0.2 m
  // under ordinary gravity.
  EXPECT_NEAR(ball->transform->position().x, at.x, 1e-4f);
  EXPECT_LT(ball->transform->position().y, at.y - 0.1f);
}

TEST_F(PhysicsWorldTest, kinematic_body_reports_the_velocity_of_its_moves) {
  GameObject* go = GameObject::Create("Walker");
  go->AddComponent<CapsuleCollider>();
  auto* rb = go->AddComponent<Rigidbody>();
  rb->SetIsKinematic(true);
  for (int i = 1; i <= 5; ++i) {
    // 0.04 m per step of 0.02 s is 2 m/s. The velocity is never set, so it has to come from the
    // moves themselves.
    rb->MovePosition({0.04f * static_cast<float>(i), 0, 0});
    Steps(1);
  }
  EXPECT_NEAR(rb->velocity().x, 2.0f, 1e-3f);
  EXPECT_NEAR(go->transform()->position().x, 0.2f, 1e-5f);
}

TEST_F(PhysicsWorldTest, body_rests_on_a_triangle_mesh_and_rays_hit_it) {
  GameObject* g = GameObject::Create("Road");
  auto* m = g->AddComponent<MeshCollider>();
  // Two triangles share the diagonal from (-10, -10) to (10, 10) and form a flat square at y = 0.
  // The ball lands on that seam and the ray at x = z = 3 strikes it too, so a gap between the
  // triangles would show.
  m->SetMesh({{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}}, {0, 2, 1, 0, 3, 2});
  GameObject* ball = GameObject::Create("Ball");
  ball->transform()->SetPosition({0, 2, 0});
  ball->AddComponent<SphereCollider>()->SetRadius(0.5f);
  ball->AddComponent<Rigidbody>();
  Steps(120);
  EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.05f);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({3, 5, 3}, Vec3::down, hit, 10));
  EXPECT_EQ(hit.collider, m);
  EXPECT_NEAR(hit.distance, 5.0f, 1e-3f);
}

TEST_F(PhysicsWorldTest, positive_yaw_rate_turns_forward_towards_right) {
  Rigidbody* rb = Ball("Spinner", {0, 0, 0}, {0, 0, 0});
  rb->SetAngularVelocity({0, glm::radians(90.0f), 0});
  Steps(50);  // one second: a quarter turn
  const Vector3 f = rb->transform->forward();
  // A tolerance of 0.02 on this component allows about 11 degrees of error, but it rules out a
  // turn to the left, which would give -1.
  EXPECT_NEAR(f.x, 1.0f, 0.02f);
}

TEST_F(PhysicsWorldTest, colliders_on_children_move_with_the_body_and_report_it) {
  GameObject* car = GameObject::Create("Cart");
  auto* rb = car->AddComponent<Rigidbody>();
  rb->SetUseGravity(false);
  GameObject* bumper = GameObject::Create("Bumper", car->transform());
  bumper->transform()->SetLocalPosition({1, 0, 0});
  bumper->AddComponent<BoxCollider>()->SetSize({0.2f, 0.5f, 0.5f});
  // The cart has no collider of its own, so what it hears must come through its body from the
  // bumper.
  Listen(car);
  Listen(Box("Zone", {3, 0, 0}, {1, 2, 2}, true));
  rb->SetVelocity({4, 0, 0});
  // The bumper's front goes from x = 1.1 to 3.5 and enters the zone at 2.5. Its rear ends at 3.3,
  // still inside, so there is one enter and no exit.
  Steps(30);
  // The zone is told of the object that carries the collider, not the one that carries the body.
  EXPECT_EQ(Count("Zone:TriggerEnter:Bumper"), 1);
  EXPECT_EQ(Count("Cart:TriggerEnter:Zone"), 1);  // the body's object hears its child's contacts
}

// A collider fitted to a body after both were live (wheels put on a bare chassis) becomes part of
// that body: the body now lands on it instead of falling through the ground.
TEST_F(PhysicsWorldTest, collider_moved_under_a_body_becomes_part_of_it) {
  Box("Ground", {0, -0.5f, 0}, {20, 1, 20});
  GameObject* chassis = GameObject::Create("Chassis");
  chassis->transform()->SetPosition({0, 3, 0});
  chassis->AddComponent<Rigidbody>()->SetMass(10);
  GameObject* skid = Box("Skid", {0, 3, 0}, {1, 1, 1});
  // This step makes the skid live as a separate static collider before it is given to the chassis.
  Steps(1);
  // Passing true keeps the skid's world position. The chassis has fallen only a few millimetres by
  // then, well within the tolerance below.
  skid->transform()->SetParent(chassis->transform(), true);
  Steps(150);
  EXPECT_NEAR(chassis->transform()->position().y, 0.5f, 0.05f);
  EXPECT_EQ(skid->GetComponent<BoxCollider>()->attachedRigidbody(),
            chassis->GetComponent<Rigidbody>());
}

// Scripts often write the same settings every frame; only a real change may rebuild the body
// (a rebuild drops its contacts and costs a shape and inertia each time).
TEST_F(PhysicsWorldTest, writing_unchanged_settings_keeps_the_bullet_body) {
  struct Case {
    const char* name;
    std::function<void(Rigidbody*, BoxCollider*)> write;
    bool rebuilds;
  };
  const std::vector<Case> cases = {
      {"same mass", [](Rigidbody* rb, BoxCollider*) { rb->SetMass(rb->mass()); }, false},
      {"same constraints",
       [](Rigidbody* rb, BoxCollider*) { rb->SetConstraints(rb->constraints()); }, false},
      {"centre of mass within float noise",
       [](Rigidbody* rb, BoxCollider*) {
         // A change of 1e-7 is large enough to alter the stored floats, so comparing them exactly
         // would see a new value and rebuild.
         rb->SetCenterOfMass(rb->centerOfMass() + Vector3(1e-7f, -1e-7f, 0));
       },
       false},
      {"same collider centre", [](Rigidbody*, BoxCollider* b) { b->SetCenter(b->center()); },
       false},
      {"same friction", [](Rigidbody*, BoxCollider* b) { b->SetFriction(b->friction()); }, false},
      {"new mass", [](Rigidbody* rb, BoxCollider*) { rb->SetMass(rb->mass() * 2); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* crate = Box("Crate", {0, 0, 0}, {1, 1, 1});
    auto* rb = crate->AddComponent<Rigidbody>();
    rb->SetUseGravity(false);
    // Off centre, so that rewriting the centre of mass compares real fractions and not just zeros.
    rb->SetCenterOfMass({0, 0.2f, 0.1f});
    Steps(1);
    // A rebuilt body is taken out of the Bullet world and added again, which gives it a new
    // broadphase proxy with a new id. The body's address would prove less, since a new body may be
    // allocated at the old one. The lookup goes through the record each time because the body may
    // have been replaced.
    auto proxyId = [&] { return rb->record_->body()->getBroadphaseHandle()->m_uniqueId; };
    const int before = proxyId();
    for (int i = 0; i < 3; ++i) {
      c.write(rb, crate->GetComponent<BoxCollider>());
      // Stepping inside the loop gives a rebuild that waits for the next step the chance to happen
      // before the ids are compared.
      Steps(1);
    }
    EXPECT_EQ(proxyId() != before, c.rebuilds);
    Destroy(crate);
    Steps(1);
  }
}

}  // namespace
}  // namespace tv
