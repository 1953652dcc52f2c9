/*
 * Checks that the object carrying the chosen car's settings exists once, outlives scene loads and
 * forgets its values when the world restarts. The first copy stays the shared instance, and copies
 * brought in by later loads remove themselves.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "game/gameplay/SharedObject.h"
#include "tests/testkit/TestWorld.h"

namespace tv {
namespace {

SharedObject* MakeShared(const std::string& name = "SharedObject") {
  return GameObject::Create(name)->AddComponent<SharedObject>();
}

struct SharedObjectTest : ::testing::Test {
  test::TestWorld tw;
};

TEST_F(SharedObjectTest, second_copy_destroys_itself_and_the_first_keeps_its_values_across_loads) {
  // "Garage" creates a copy on each load and "Gameplay" creates none, so an instance found after
  // the last load can only be the one that was carried over.
  SceneManager::SetBuildList(
      {{"Garage", [](Scene&) { MakeShared(); }}, {"Gameplay", [](Scene&) {}}});
  tw.LoadScene("Garage");
  SharedObject* first = SharedObject::Instance.get();
  ASSERT_NE(first, nullptr);
  tw.StepFrames(1);
  first->CarIndex = 4;
  first->CarSuspension = 0.3f;
  first->CarCamber = -1.5f;
  first->CarRimsIndex = 2;

  tw.LoadScene("Garage");  // the reloaded scene brings another copy
  tw.StepFrames(1);
  EXPECT_EQ(SharedObject::Instance.get(), first);
  EXPECT_EQ(FindObjectsOfType<SharedObject>().size(), 1u);

  tw.LoadScene("Gameplay");
  ASSERT_EQ(SharedObject::Instance.get(), first);
  EXPECT_EQ(first->gameObject->scene(), &tw.world().persistentScene());
  EXPECT_EQ(first->CarIndex, 4);
  EXPECT_EQ(first->CarSuspension, 0.3f);
  EXPECT_EQ(first->CarCamber, -1.5f);
  EXPECT_EQ(first->CarRimsIndex, 2);
}

TEST_F(SharedObjectTest, values_are_never_saved_and_start_at_zero_in_a_new_world) {
  MakeShared()->CarIndex = 7;
  tw.StepFrames(1);
  // Restart replaces the world, so the 7 must vanish with the old object; a leftover would show up
  // in the fresh copy's CarIndex.
  tw.Restart();
  EXPECT_FALSE(SharedObject::Instance);
  SharedObject* fresh = MakeShared();
  EXPECT_EQ(SharedObject::Instance.get(), fresh);
  EXPECT_EQ(fresh->CarIndex, 0);
  EXPECT_EQ(fresh->CarSuspension, 0.0f);
}

}  // namespace
}  // namespace tv
