/*
 * Checks what Instantiate carries over when it copies a live object tree that has been changed
 * since its blueprint built it. The fixture registers a three-child "Row" blueprint; each test
 * builds one, edits it, copies it and inspects the copy by child name. Covered are component
 * fields, active flags, names, references between objects, and placement with and without a
 * parent.
 */
#include <gtest/gtest.h>

#include "engine/core/Prefab.h"
#include "engine/core/World.h"
#include "tests/testkit/TestWorld.h"

namespace tv {
namespace {

// Both fields are expected in a copy: text unchanged, and buddy redirected when it points inside
// the copied tree.
class Caption : public MonoBehaviour {
  TV_CLASS(Caption, MonoBehaviour)
 public:
  static void Reflect(Reflector<Caption>& r) {
    TV_FIELD(r, text);
    TV_FIELD(r, buddy);
  }
  std::string text;
  Ref<GameObject> buddy;
};

class Badge : public MonoBehaviour {
  TV_CLASS(Badge, MonoBehaviour)
 public:
  static void Reflect(Reflector<Badge>& r) { TV_FIELD(r, level); }
  int level = 0;
};

struct InstantiateTest : ::testing::Test {
  test::TestWorld tw;
  InstantiateTest() {
    // A list row: an icon, a label and a badge, in that order.
    Prefabs::Register("Row", [](Transform* parent) {
      auto* row = GameObject::Create("Row", parent);
      GameObject::Create("Icon", row->transform())->AddComponent<Badge>();
      auto* label = GameObject::Create("Label", row->transform());
      label->AddComponent<Caption>();
      // Badge names both this child object and its component class: Find goes by the object's
      // name, GetComponent by the class. Icon carries a Badge component too, so state given to the
      // wrong child can land there.
      GameObject::Create("Badge", row->transform())->AddComponent<Badge>();
      return row;
    });
  }
  // The blueprints are reached through static functions and are not tied to this fixture, so they
  // are removed here.
  ~InstantiateTest() override { Prefabs::Clear(); }
};

TEST_F(InstantiateTest, copy_of_a_row_that_lost_a_child_gives_each_child_its_own_state) {
  GameObject* original = BuildPrefab("Row");
  Transform* t = original->transform();
  Destroy(t->Find("Icon")->gameObject);
  // Once the frame ends the live row has Label at 0 and Badge at 1, while the blueprint has Icon
  // at 0 and Label at 1. Matching the two by index alone would shift the state by one child.
  tw.StepFrames(1);
  t->Find("Label")->gameObject->GetComponent<Caption>()->text = "Level 3";
  t->Find("Badge")->gameObject->GetComponent<Badge>()->level = 3;
  t->Find("Badge")->gameObject->SetActive(false);

  GameObject* copy = Instantiate(original);
  ASSERT_NE(copy, nullptr);
  Transform* label = copy->transform()->Find("Label");
  Transform* badge = copy->transform()->Find("Badge");
  ASSERT_NE(label, nullptr);
  ASSERT_NE(badge, nullptr);
  auto* caption = label->gameObject->GetComponent<Caption>();
  auto* level = badge->gameObject->GetComponent<Badge>();
  ASSERT_NE(caption, nullptr);
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(caption->text, "Level 3");
  EXPECT_EQ(level->level, 3);
  EXPECT_FALSE(badge->gameObject->activeSelf());
  EXPECT_TRUE(label->gameObject->activeSelf());
  // No child took over another's name.
  int labels = 0;
  // Find returns a single match, so a second child wrongly named Label would go unnoticed without
  // this count.
  for (auto& ch : copy->children()) labels += ch->name() == "Label";
  EXPECT_EQ(labels, 1);
}

TEST_F(InstantiateTest, copy_keeps_a_renamed_child_paired_by_position) {
  GameObject* original = BuildPrefab("Row");
  GameObject* label = original->transform()->Find("Label")->gameObject;
  // "Title" matches no child name in the blueprint, so a match by name would lose the caption's
  // text.
  label->SetName("Title");
  label->GetComponent<Caption>()->text = "Garage";
  GameObject* copy = Instantiate(original);
  ASSERT_NE(copy, nullptr);
  Transform* title = copy->transform()->Find("Title");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->gameObject->GetComponent<Caption>()->text, "Garage");
}

TEST_F(InstantiateTest, references_inside_the_copied_tree_point_into_the_copy) {
  GameObject* original = BuildPrefab("Row");
  GameObject* outside = GameObject::Create("outside");
  auto* cap = original->transform()->Find("Label")->gameObject->GetComponent<Caption>();
  cap->buddy = original->transform()->Find("Badge")->gameObject;
  GameObject* copy = Instantiate(original);
  auto* copied = copy->transform()->Find("Label")->gameObject->GetComponent<Caption>();
  EXPECT_EQ(copied->buddy.get(), copy->transform()->Find("Badge")->gameObject);
  // This target lies outside the copied tree, so the second copy must point at the very same
  // object.
  cap->buddy = outside;
  GameObject* second = Instantiate(original);
  EXPECT_EQ(second->transform()->Find("Label")->gameObject->GetComponent<Caption>()->buddy.get(),
            outside);
}

}  // namespace
}  // namespace tv

namespace tv {
namespace {

TEST_F(InstantiateTest, copy_under_a_parent_keeps_local_values_and_without_one_stands_in_place) {
  auto* list = GameObject::Create("List");
  list->transform()->SetPosition({100, 0, 0});
  auto* templ = BuildPrefab("Row", list->transform());
  templ->transform()->SetLocalPosition({0, -40, 0});
  auto* other = GameObject::Create("OtherList");
  other->transform()->SetPosition({-100, 0, 0});

  auto* row = Instantiate(templ, other->transform());
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->transform()->parent(), other->transform());
  // The local offset is kept, so the row now stands at (-100, -40, 0) in the world.
  EXPECT_EQ(row->transform()->localPosition(), Vector3(0, -40, 0));

  auto* loose = Instantiate(templ);
  ASSERT_NE(loose, nullptr);
  EXPECT_EQ(loose->transform()->parent(), nullptr);
  // With no parent the world position is kept: the list's 100 plus the local -40. Keeping the
  // local values instead would give (0, -40, 0).
  EXPECT_EQ(loose->transform()->position(), Vector3(100, -40, 0));
}

}  // namespace
}  // namespace tv
