/*
 * Tests the Animator first as a plain store of triggers and bools, then with a controller whose
 * transitions read those parameters to change state. The last test checks when a clip event at
 * time zero reaches another component on the same object. Frame steps are chosen to land on known
 * points of the clips.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "tests/testkit/TestWorld.h"

namespace tv {
namespace {

struct AnimatorTest : ::testing::Test {
  test::TestWorld tw;
};

TEST_F(AnimatorTest, a_trigger_is_consumed_once_however_often_it_is_read) {
  // No controller is set, so names need no declaration here, unlike in the state machine test
  // below.
  auto* a = GameObject::Create("HealthBar")->AddComponent<Animator>();
  a->SetTrigger("Red");
  a->SetTrigger("Red");  // set twice before use: still one pending flash
  EXPECT_TRUE(a->GetTrigger("Red"));
  EXPECT_TRUE(a->ConsumeTrigger("Red"));
  EXPECT_FALSE(a->ConsumeTrigger("Red"));
  EXPECT_FALSE(a->GetTrigger("Red"));
  // The count is of SetTrigger calls, so consuming the trigger does not lower it.
  EXPECT_EQ(a->GetTriggerCount("Red"), 2);
  a->SetTrigger("Red");
  a->ResetTrigger("Red");
  EXPECT_FALSE(a->ConsumeTrigger("Red"));

  a->SetBool("Scale", true);
  a->SetBool("DeScale", false);
  EXPECT_TRUE(a->GetBool("Scale"));
  EXPECT_FALSE(a->GetBool("DeScale"));
  EXPECT_TRUE(std::get<bool>(CallOperation(a, "GetBool", Value(std::string("Scale")))));
}

TEST_F(AnimatorTest, the_state_machine_takes_a_trigger_once_and_returns_by_exit_time) {
  auto flash = std::make_shared<AnimationClip>("flash");
  flash->AddCurve("", AnimProperty::LocalScale,
                  {{0, {1, 1, 1}}, {0.25f, {2, 2, 2}}, {0.5f, {1, 1, 1}}});
  auto ctrl = std::make_shared<AnimatorController>();
  ctrl->parameters = {{"Red", AnimatorParameterType::Trigger},
                      {"Scale", AnimatorParameterType::Bool}};
  ctrl->states = {{"Idle", nullptr, 1.0f}, {"Flash", flash, 1.0f}, {"Big", nullptr, 1.0f}};
  // The entry without a source state takes Idle to Flash on Red. Flash has no condition for
  // leaving and goes back to Idle at exit time 1.0, the end of its 0.5 s clip.
  ctrl->transitions = {
      {"", "Flash", {{AnimatorCondition::Mode::If, "Red", 0}}, false, 1.0f},
      {"Flash", "Idle", {}, true, 1.0f},
      {"Idle", "Big", {{AnimatorCondition::Mode::If, "Scale", 0}}, false, 1.0f},
      {"Big", "Idle", {{AnimatorCondition::Mode::IfNot, "Scale", 0}}, false, 1.0f},
  };
  auto* go = GameObject::Create("Bar");
  // Kept inactive until the controller is in place, so showing the object starts the machine in
  // Idle, the first state listed.
  go->SetActive(false);
  auto* a = go->AddComponent<Animator>();
  a->SetController(ctrl);
  go->SetActive(true);
  EXPECT_EQ(a->currentStateName(), "Idle");

  a->SetTrigger("Red");
  tw.StepFrames(1, 0.05f);
  EXPECT_EQ(a->currentStateName(), "Flash");
  EXPECT_FALSE(a->GetTrigger("Red"));  // the transition used it
  // Five steps of 0.05 s reach the peak of the flash at 0.25 s; the six after them pass its end at
  // 0.5 s.
  tw.StepFrames(5, 0.05f);
  EXPECT_NEAR(go->transform()->localScale().x, 2.0f, 1e-4f);
  tw.StepFrames(6, 0.05f);
  EXPECT_EQ(a->currentStateName(), "Idle");

  a->SetBool("Scale", true);
  tw.StepFrames(1);
  EXPECT_EQ(a->currentStateName(), "Big");
  a->SetBool("Scale", false);
  tw.StepFrames(1);
  EXPECT_EQ(a->currentStateName(), "Idle");

  // A name the controller does not declare: reported once, ignored.
  tw.logs().Clear();
  a->SetBool("Sclae", true);
  a->SetBool("Sclae", true);
  EXPECT_EQ(tw.logs().ErrorCount(), 1);
  EXPECT_FALSE(a->HasParameter("Sclae"));

  // Hiding the object resets the machine, as the engine does.
  a->SetBool("Scale", true);
  // Scale was just set to true, so reading false afterwards shows that parameters are reset along
  // with the state.
  go->SetActive(false);
  go->SetActive(true);
  EXPECT_FALSE(a->GetBool("Scale"));
  EXPECT_EQ(a->currentStateName(), "Idle");
}

// Notes at each Ready call whether its own Awake had already run, which exposes an event that is
// delivered too early.
class IntroReceiver : public MonoBehaviour {
  TV_CLASS(IntroReceiver, MonoBehaviour)
 public:
  static void Reflect(Reflector<IntroReceiver>& r) { TV_OP(r, Ready); }
  void Awake() override { awake = true; }
  void Ready() { calls.push_back(awake); }
  bool awake = false;
  std::vector<bool> calls;  // whether the receiver was awake at each call
};

TEST_F(AnimatorTest, an_event_at_the_start_of_the_first_state_waits_for_its_neighbours_to_wake) {
  auto intro = std::make_shared<AnimationClip>("intro");
  intro->AddCurve("", AnimProperty::LocalPosition, {{0, {0, 0, 0}}, {1, {0, 0, 1}}});
  intro->AddEvent(0.0f, "Ready");
  auto ctrl = std::make_shared<AnimatorController>();
  ctrl->states = {{"Intro", intro, 1.0f}};
  IntroReceiver* receiver;
  {
    World::ConstructionScope scope;
    auto* go = GameObject::Create("Intro");
    // The Animator is added ahead of the receiver on purpose: an event sent as soon as the
    // Animator starts could find the receiver not yet awake. The single true expected below also
    // rules out a second call.
    go->AddComponent<Animator>()->SetController(ctrl);
    receiver = go->AddComponent<IntroReceiver>();
  }
  tw.StepFrames(3, 0.1f);
  EXPECT_EQ(receiver->calls, (std::vector<bool>{true}));
}

}  // namespace
}  // namespace tv
