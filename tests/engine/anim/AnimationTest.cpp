/*
 * Plays clips through the Animation component in fixed time steps and checks the pose and the
 * events after a known number of frames. Clip events name an operation as text, and IntroEnd, on
 * the same object, registers such operations and records each call. The tests cover a clip that
 * ends, one that loops, names that cannot be resolved, and a panel that is hidden and shown again.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animation.h"
#include "engine/core/World.h"
#include "engine/time/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "tests/testkit/TestWorld.h"

namespace tv {
namespace {

// Events reach these methods through the names registered in Reflect, so a method renamed here
// must also be renamed in the AddEvent calls.
class IntroEnd : public MonoBehaviour {
  TV_CLASS(IntroEnd, MonoBehaviour)
 public:
  static void Reflect(Reflector<IntroEnd>& r) {
    TV_OP(r, DeactiveObject);
    TV_OP(r, Mark);
  }
  void DeactiveObject() { calls.push_back(Time::time); }
  void Mark(int i) { marks.push_back(i); }
  std::vector<double> calls;
  std::vector<int> marks;
};

struct AnimationTest : ::testing::Test {
  test::TestWorld tw;
  // The time scale is global, so it is put back here even when an ASSERT leaves a test early.
  ~AnimationTest() override { Time::timeScale = 1.0f; }
};

TEST_F(AnimationTest,
       an_event_fires_once_when_its_time_is_crossed_and_calls_the_registered_operation) {
  auto clip = std::make_shared<AnimationClip>("intro");
  clip->AddCurve("", AnimProperty::LocalPosition, {{0, {0, 0, 0}}, {2, {0, 0, 10}}});
  clip->AddEvent(1.5f, "DeactiveObject");
  clip->AddEvent(2.0f, "Mark", Value(9));
  auto* go = GameObject::Create("Intro");
  auto* ev = go->AddComponent<IntroEnd>();
  auto* anim = go->AddComponent<Animation>();
  anim->clip = clip;
  tw.StepFrames(1, 0.1f);  // starts (plays automatically) and shows the first pose
  const double started = Time::time;
  ASSERT_TRUE(anim->isPlaying());

  // Ten steps of 0.1 s bring the clip to 1.0 of its 2 s, halfway from 0 to 10. Six more bring it
  // to 1.6 s, past the event at 1.5 s.
  tw.StepFrames(10, 0.1f);
  EXPECT_NEAR(go->transform()->localPosition().z, 5.0f, 1e-3f);
  EXPECT_TRUE(ev->calls.empty());
  tw.StepFrames(6, 0.1f);
  ASSERT_EQ(ev->calls.size(), 1u);
  EXPECT_NEAR(ev->calls[0] - started, 1.5, 0.11);  // the frame that crosses 1.5 s
  // Runs well past the end: the event placed exactly at the clip's last moment must fire, and
  // neither event may fire again.
  tw.StepFrames(30, 0.1f);
  EXPECT_EQ(ev->calls.size(), 1u);
  EXPECT_EQ(ev->marks, (std::vector<int>{9}));
  EXPECT_FALSE(anim->isPlaying());
  EXPECT_NEAR(go->transform()->localPosition().z, 10.0f, 1e-4f);  // the last pose stays
}

TEST_F(AnimationTest, a_looping_clip_fires_on_every_pass_and_stands_still_at_time_scale_zero) {
  auto clip = std::make_shared<AnimationClip>("blink");
  clip->wrapMode = WrapMode::Loop;
  // There are no curves to give this clip a length, so it is set by hand.
  clip->SetLength(1.0f);
  clip->AddEvent(0.5f, "Mark", Value(1));
  auto* go = GameObject::Create("Sign");
  auto* ev = go->AddComponent<IntroEnd>();
  auto* anim = go->AddComponent<Animation>();
  anim->AddClip(clip);
  ASSERT_TRUE(anim->Play("blink"));
  // Three passes of 1 s cross the event at 0.5, 1.5 and 2.5 s.
  tw.StepSeconds(3.0f, 0.1f);
  EXPECT_EQ(ev->marks.size(), 3u);
  Time::timeScale = 0.0f;
  tw.StepSeconds(3.0f, 0.1f);
  EXPECT_EQ(ev->marks.size(), 3u);
  // One stalled frame of many passes still fires each pass, with a bound.
  Time::timeScale = 1.0f;
  anim->speed = 20.0f;
  // At speed 20 a frame of 0.25 s covers 5 s of clip, so five passes add five marks to the three
  // before.
  tw.StepFrames(1, 0.25f);
  EXPECT_EQ(ev->marks.size(), 8u);
}

TEST_F(AnimationTest, a_bad_event_name_or_clip_name_is_a_logged_error_not_a_crash) {
  auto clip = std::make_shared<AnimationClip>("fade");
  // The path names a child of the animated object, and alpha is taken from the first of the three
  // key values.
  clip->AddCurve("Panel", AnimProperty::Alpha, {{0, {0, 0, 0}}, {1, {1, 0, 0}}});
  clip->AddCurve("Missing/Child", AnimProperty::LocalScale, {{0, {1, 1, 1}}});
  clip->AddEvent(0.5f, "NoSuchOperation");
  auto* go = GameObject::Create("Hud");
  auto* panel = GameObject::Create("Panel", go->transform());
  auto* group = panel->AddComponent<CanvasGroup>();
  auto* anim = go->AddComponent<Animation>();
  anim->AddClip(clip);
  tw.logs().Clear();
  EXPECT_FALSE(anim->Play("nope"));
  EXPECT_EQ(tw.logs().ErrorCount(), 1);
  ASSERT_TRUE(anim->Play("fade"));
  tw.StepSeconds(2.0f, 0.1f);
  EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
  EXPECT_EQ(tw.logs().Count("NoSuchOperation"), 1);
  EXPECT_EQ(tw.logs().Count("Missing/Child"), 2);  // once at Play's first pose, once while playing
}

TEST_F(AnimationTest, a_panel_shown_again_replays_its_automatic_clip_and_events) {
  auto clip = std::make_shared<AnimationClip>("open");
  clip->AddCurve("", AnimProperty::LocalScale, {{0, {0, 0, 0}}, {0.5f, {1, 1, 1}}});
  clip->AddEvent(0.5f, "Mark", Value(1));
  GameObject* go;
  IntroEnd* ev;
  {
    World::ConstructionScope scope;
    go = GameObject::Create("Panel");
    ev = go->AddComponent<IntroEnd>();
    go->AddComponent<Animation>()->clip = clip;
  }
  // Twice the clip's length, so the event at its very end has fired and would have had time to
  // repeat.
  tw.StepSeconds(1.0f, 0.1f);
  ASSERT_EQ(ev->marks.size(), 1u);

  go->SetActive(false);
  tw.StepFrames(1, 0.1f);
  go->SetActive(true);
  EXPECT_NEAR(go->transform()->localScale().x, 0.0f, 1e-4f);  // first pose again at once
  tw.StepSeconds(1.0f, 0.1f);
  EXPECT_EQ(ev->marks.size(), 2u);
  EXPECT_NEAR(go->transform()->localScale().x, 1.0f, 1e-4f);
}

}  // namespace
}  // namespace tv
