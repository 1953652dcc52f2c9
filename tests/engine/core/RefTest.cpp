/*
 * Checks that reading through a Ref to a destroyed component or game object ends the process with
 * a message naming the Ref's type and the lost object.
 */
#include "engine/core/Ref.h"

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "tests/testkit/TestWorld.h"

namespace tv {
namespace {

class RefProbe : public MonoBehaviour {
  TV_CLASS(RefProbe, MonoBehaviour)
 public:
  static void Reflect(Reflector<RefProbe>&) {}
  int value = 1;
};

TEST(RefDeathTest, a_dead_ref_names_the_type_and_the_object_it_pointed_at) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  test::TestWorld tw;
  Ref<RefProbe> probe = GameObject::Create("Car")->AddComponent<RefProbe>();
  Ref<GameObject> object = probe->gameObject;
  Destroy(probe->gameObject);
  tw.StepFrames(1);
  ASSERT_FALSE(probe);
  // EXPECT_DEATH matches its pattern against the child process's stderr, so the statement sends
  // the log there before it touches the dead ref.
  EXPECT_DEATH(
      {
        Debug::SetStderr(true);
        (void)probe->value;
      },
      "Access through a dead Ref<RefProbe>: its target, RefProbe on 'Car', was destroyed");
  EXPECT_DEATH(
      {
        Debug::SetStderr(true);
        (void)object->name();
      },
      "dead Ref<GameObject>: its target, GameObject 'Car', was destroyed");
}

}  // namespace
}  // namespace tv
