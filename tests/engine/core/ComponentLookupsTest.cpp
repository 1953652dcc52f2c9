#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "tests/engine/core/ComponentOnlyLookups.h"
#include "tests/testkit/TestWorld.h"

namespace tv {
namespace {

using test::LookupMark;

LookupMark* Mark(GameObject* go, int id) {
  auto* m = go->AddComponent<LookupMark>();
  m->id = id;
  return m;
}

int Id(const LookupMark* m) { return m ? m->id : 0; }

// Root(1) > Middle(from, none) > Hidden (inactive, 3) and Leaf(4); a destroyed mark on Middle.
TEST(ComponentLookupsTest,
     component_lookups_from_component_header_alone_find_what_the_object_would) {
  test::TestWorld tw;
  auto* root = GameObject::Create("Root");
  Mark(root, 1);
  auto* middle = GameObject::Create("Middle", root->transform());
  auto* from = middle->AddComponent<MonoBehaviour>();
  auto* hidden = GameObject::Create("Hidden", middle->transform());
  Mark(hidden, 3);
  hidden->SetActive(false);
  auto* leaf = GameObject::Create("Leaf", middle->transform());
  Mark(leaf, 4);
  tw.StepFrames(1);

  test::LookupResults r = test::LookUpFrom(from);
  EXPECT_EQ(Id(r.self), 0);
  EXPECT_EQ(Id(r.inChildren), 4);  // the inactive child is passed by
  EXPECT_EQ(Id(r.inChildrenWithInactive), 3);
  EXPECT_EQ(Id(r.inParent), 1);
  EXPECT_EQ(r.inChildren, middle->GetComponentInChildren<LookupMark>());
  EXPECT_EQ(r.inParent, middle->GetComponentInParent<LookupMark>());

  // A mark on the object itself is found first everywhere, until it is destroyed.
  LookupMark* own = Mark(middle, 2);
  r = test::LookUpFrom(from);
  EXPECT_EQ(Id(r.self), 2);
  EXPECT_EQ(Id(r.inChildren), 2);
  EXPECT_EQ(Id(r.inParent), 2);
  Object::Destroy(own);
  r = test::LookUpFrom(from);
  EXPECT_EQ(Id(r.self), 0);
  EXPECT_EQ(Id(r.inChildren), 4);
  EXPECT_EQ(Id(r.inParent), 1);
}

}  // namespace
}  // namespace tv
