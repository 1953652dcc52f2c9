/*
 * Checks 2D overlap queries and contact callbacks for colliders that hang under a turning parent.
 * The sectors and the peg are children of a wheel and only the wheel is rotated, so their
 * colliders move purely through the transform hierarchy. A probe component on the moving objects
 * counts the callbacks that the stepped frames deliver.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "tests/testkit/TestWorld.h"

namespace tv {
namespace {

class SectorProbe : public MonoBehaviour, public IContact2DHandler {
  TV_CLASS(SectorProbe, MonoBehaviour)
 public:
  static void Reflect(Reflector<SectorProbe>&) {}
  // Counters rather than flags, so a callback repeated during one contact shows up as a number
  // above 1.
  int enters = 0, exits = 0, hits = 0;
  void OnTriggerEnter2D(Collider2D*) override { ++enters; }
  void OnTriggerExit2D(Collider2D*) override { ++exits; }
  void OnCollisionEnter2D(Collider2D*) override { ++hits; }
};

TEST(Physics2DTest, overlap_point_finds_the_turned_sector_under_it) {
  test::TestWorld tw;
  GameObject* wheel = GameObject::Create("Wheel");
  GameObject* sector = GameObject::Create("0", wheel->transform());
  sector->transform()->SetLocalPosition({0, 2, 0});
  sector->AddComponent<BoxCollider2D>()->size = {1, 1};
  EXPECT_EQ(Physics2D::OverlapPoint({0, 2}), sector->GetComponent<Collider2D>());
  wheel->transform()->SetLocalEulerAngles({0, 0, 90});  // the sector swings to (-2, 0)
  // No frame is stepped after the turn, so the query has to see the new pose at once.
  EXPECT_EQ(Physics2D::OverlapPoint({0, 2}), nullptr);
  EXPECT_EQ(Physics2D::OverlapPoint({-2, 0}), sector->GetComponent<Collider2D>());
}

TEST(Physics2DTest, sector_passing_the_pointer_enters_and_exits_once_and_pegs_hit) {
  test::TestWorld tw;
  GameObject* pointer = GameObject::Create("Pointer");
  pointer->transform()->SetPosition({0, 2.6f, 0});
  pointer->AddComponent<BoxCollider2D>()->size = {0.2f, 0.4f};
  GameObject* wheel = GameObject::Create("Wheel");
  GameObject* sector = GameObject::Create("Sector", wheel->transform());
  sector->transform()->SetLocalPosition({0, 2, 0});
  auto* trig = sector->AddComponent<BoxCollider2D>();
  trig->size = {1, 1.5f};
  trig->isTrigger = true;
  auto* sp = sector->AddComponent<SectorProbe>();
  GameObject* peg = GameObject::Create("Peg", wheel->transform());
  // The peg sits about 2.83 from the hub and covers radii 2.33 to 3.33, so it meets the pointer
  // when the wheel is near 45 degrees.
  peg->transform()->SetLocalPosition({2.0f, 2.0f, 0});
  peg->AddComponent<CircleCollider2D>()->radius = 0.5f;
  auto* pp = peg->AddComponent<SectorProbe>();
  // The angle runs from 90 to -88 degrees in steps of 2, which carries the sector from (-2, 0)
  // over the top to about (2, 0). It starts and ends clear of the pointer, hence exactly one enter
  // and one exit.
  for (int i = 0; i < 90; ++i) {
    wheel->transform()->SetLocalEulerAngles(
        {0, 0, 90.0f - 2.0f * static_cast<float>(i)});  // clockwise sweep
    tw.StepFrames(1, 0.02f);
  }
  EXPECT_EQ(sp->enters, 1);
  EXPECT_EQ(sp->exits, 1);
  EXPECT_EQ(pp->hits, 1);
}

}  // namespace
}  // namespace tv
