/*
 * Checks 2D point queries and the enter, exit and hit callbacks of 2D shapes, using the parts of a
 * spinning wheel. Small probe behaviours count the callbacks their own object gets, and the tests
 * compare the counts after stepping the world. The last two tests have a handler disable another
 * shape while contacts are being reported, so the contact list changes under the code that is
 * walking it. No callback may then be lost, doubled or sent late.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "tests/testkit/TestWorld.h"

namespace tv {
namespace {

// Trigger contacts and solid hits are counted apart, so a test can tell which kind of contact a
// shape took part in.
class SectorProbe : public MonoBehaviour, public IContact2DHandler {
  TV_CLASS(SectorProbe, MonoBehaviour)
 public:
  static void Reflect(Reflector<SectorProbe>&) {}
  int enters = 0, exits = 0, hits = 0;
  void OnTriggerEnter2D(Collider2D*) override { ++enters; }
  void OnTriggerExit2D(Collider2D*) override { ++exits; }
  void OnCollisionEnter2D(Collider2D*) override { ++hits; }
};

// Disables another shape when a contact of its own object ends.
class Hider : public MonoBehaviour, public IContact2DHandler {
  TV_CLASS(Hider, MonoBehaviour)
 public:
  static void Reflect(Reflector<Hider>&) {}
  Ref<Collider2D> target;
  // Selects the one handler that acts: false hides the target on exit, true on enter.
  bool onEnter = false;
  void OnTriggerEnter2D(Collider2D*) override {
    if (onEnter) Hide();
  }
  void OnTriggerExit2D(Collider2D*) override {
    if (!onEnter) Hide();
  }
  void Hide() {
    // The target may be unset or already gone, in which case there is nothing to hide.
    if (Collider2D* t = target.get()) t->SetEnabled(false);
  }
};

TEST(Physics2DTest, overlap_point_finds_the_turned_sector_under_it) {
  test::TestWorld tw;
  GameObject* wheel = GameObject::Create("Wheel");
  GameObject* sector = GameObject::Create("0", wheel->transform());
  sector->transform()->SetLocalPosition({0, 2, 0});
  sector->AddComponent<BoxCollider2D>()->size = {1, 1};
  EXPECT_EQ(Physics2D::OverlapPoint({0, 2}), sector->GetComponent<Collider2D>());
  wheel->transform()->SetLocalEulerAngles({0, 0, 90});  // the sector swings to (-2, 0)
  // No frame is stepped after the turn, so the query itself has to see the new transform of the
  // parent.
  EXPECT_EQ(Physics2D::OverlapPoint({0, 2}), nullptr);
  EXPECT_EQ(Physics2D::OverlapPoint({-2, 0}), sector->GetComponent<Collider2D>());
}

TEST(Physics2DTest, sector_passing_the_pointer_enters_and_exits_once_and_pegs_hit) {
  test::TestWorld tw;
  GameObject* pointer = GameObject::Create("Pointer");
  pointer->transform()->SetPosition({0, 2.6f, 0});
  // The pointer covers y = 2.4 to 2.8. The sector's outer edge at the top is 2 + 0.75 = 2.75, so
  // the two overlap by 0.35 as it passes.
  pointer->AddComponent<BoxCollider2D>()->size = {0.2f, 0.4f};
  GameObject* wheel = GameObject::Create("Wheel");
  GameObject* sector = GameObject::Create("Sector", wheel->transform());
  sector->transform()->SetLocalPosition({0, 2, 0});
  auto* trig = sector->AddComponent<BoxCollider2D>();
  trig->size = {1, 1.5f};
  trig->isTrigger = true;
  auto* sp = sector->AddComponent<SectorProbe>();
  GameObject* peg = GameObject::Create("Peg", wheel->transform());
  // The peg sits 45 degrees clockwise of the sector, about 2.83 from the hub, so it passes the
  // pointer first and its circle doesn't touch the sector.
  peg->transform()->SetLocalPosition({2.0f, 2.0f, 0});
  peg->AddComponent<CircleCollider2D>()->radius = 0.5f;
  auto* pp = peg->AddComponent<SectorProbe>();
  // The wheel goes from 90 to -88 degrees, taking the sector from the left over the top to the
  // right. Steps of 2 degrees move the peg about 0.1 at a time, small enough not to jump over the
  // pointer.
  for (int i = 0; i < 90; ++i) {
    wheel->transform()->SetLocalEulerAngles(
        {0, 0, 90.0f - 2.0f * static_cast<float>(i)});  // clockwise sweep
    tw.StepFrames(1, 0.02f);
  }
  EXPECT_EQ(sp->enters, 1);
  EXPECT_EQ(sp->exits, 1);
  EXPECT_EQ(pp->hits, 1);
}

// Hiding a shape ends its contacts at once; a handler of that end may hide another shape.
TEST(Physics2DTest, exit_handler_may_disable_another_shape_of_the_same_contacts) {
  test::TestWorld tw;
  auto make = [](const char* name) {
    GameObject* g = GameObject::Create(name);
    auto* c = g->AddComponent<BoxCollider2D>();
    c->isTrigger = true;
    return g;
  };
  GameObject* pointer = make("Pointer");
  GameObject* sector = make("Sector");
  GameObject* peg = make("Peg");
  auto* probe = sector->AddComponent<SectorProbe>();
  tw.StepFrames(2);
  // All three triggers sit at the origin and overlap, so the sector has entered both the pointer
  // and the peg.
  ASSERT_EQ(probe->enters, 2);
  // Added only after the enters, and with onEnter left false, so it acts on the first exit.
  sector->AddComponent<Hider>()->target = peg->GetComponent<Collider2D>();
  // The whole chain runs inside this call: the sector's exit from the pointer makes Hider disable
  // the peg, which ends the sector's contact with the peg and gives the second exit.
  pointer->GetComponent<Collider2D>()->SetEnabled(false);
  EXPECT_EQ(probe->exits, 2);  // from the pointer, then from the peg its handler hid
  tw.StepFrames(2);
  // Stepping on must not report the ended contacts again.
  EXPECT_EQ(probe->exits, 2);
  EXPECT_EQ(probe->enters, 2);
}

// A shape hidden by an enter handler of the same step never enters after it has left.
TEST(Physics2DTest, shape_hidden_by_an_enter_handler_gives_no_late_enter) {
  test::TestWorld tw;
  auto make = [](const char* name) {
    GameObject* g = GameObject::Create(name);
    g->AddComponent<BoxCollider2D>()->isTrigger = true;
    return g;
  };
  GameObject* pointer = make("Pointer");
  // A is made before B, and the expected counts rely on its contact being reported first. If B
  // came first, the probe would count B's enter, then its exit once hidden, and then A's enter.
  make("SectorA");
  GameObject* b = make("SectorB");
  auto* probe = pointer->AddComponent<SectorProbe>();
  auto* hider = pointer->AddComponent<Hider>();
  hider->target = b->GetComponent<Collider2D>();
  hider->onEnter = true;
  tw.StepFrames(2);
  EXPECT_EQ(probe->enters, 1);  // A only: B was hidden before its enter came up
  // B never entered, so hiding it must not produce an exit either.
  EXPECT_EQ(probe->exits, 0);
}

}  // namespace
}  // namespace tv
