/*
 * Tests delayed calls, coroutines, fixed updates and lookup by name on components in a test world.
 * Timers exposes operations that leave traces in ticks, steps and rang; each test schedules some
 * of them, steps the clock and reads the traces. The time scale is global, so tests that change it
 * set it back to 1 before they end.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/time/Time.h"
#include "tests/testkit/TestWorld.h"

namespace tv {
namespace {

class Timers : public MonoBehaviour {
  TV_CLASS(Timers, MonoBehaviour)
 public:
  // Invoke, the named form of StartCoroutine and CallOperation find methods by these registered
  // names. RealWait, Parent and Waiter are not listed, so the tests start them by passing the
  // Routine itself.
  static void Reflect(Reflector<Timers>& r) {
    TV_OP(r, Tick);
    TV_OP(r, Ring);
    TV_OP(r, Count);
    TV_OP(r, TickThenStop);
    TV_FIELD(r, ticks);
  }
  int ticks = 0;
  bool rang = false;
  int steps = 0;
  void Tick() { ++ticks; }
  void Ring() { rang = true; }
  bool invokingInside = false;
  // A repeating call that ends itself on its third run, as a countdown does.
  void TickThenStop() {
    ++ticks;
    // Sampled before the cancel below, to show that a repeating call counts as pending while it is
    // running.
    invokingInside = IsInvoking("TickThenStop");
    if (ticks == 3) CancelInvoke("TickThenStop");
  }
  Routine Count() {
    ++steps;
    co_await WaitForSeconds{1.0f};
    ++steps;
  }
  Routine RealWait() {
    co_await WaitForSecondsRealtime{1.0f};
    rang = true;
  }
  Routine Child() {
    co_await NextFrame{};
    ++steps;
  }
  Routine Parent() {
    // Awaiting a Routine runs it to its end before the parent goes on, so the two children run one
    // after the other.
    co_await Child();
    co_await Child();
    rang = true;
  }
  bool flag = false;
  Routine Waiter() {
    // The condition reads flag through this when it is tested, so a change made from outside is
    // noticed on a later frame.
    co_await WaitUntil{[this] { return flag; }};
    rang = true;
  }
};

class Fixed : public MonoBehaviour {
  TV_CLASS(Fixed, MonoBehaviour)
 public:
  static void Reflect(Reflector<Fixed>&) {}
  int n = 0;
  void FixedUpdate() override { ++n; }
};

struct RoutineTimeTest : ::testing::Test {
  test::TestWorld tw;
  Timers* t = GameObject::Create("timers")->AddComponent<Timers>();
};

struct ScaleCase {
  float scale;
  float realSeconds;
  bool fired;
};

TEST_F(RoutineTimeTest, delayed_call_counts_scaled_game_time) {
  // Game time is scale times real time, and the call is due after 1 game second. At scale 0.1, 1.1
  // real seconds give 0.11 and it stays pending; 10.2 give 1.02 and it fires. At scale 0 it never
  // comes due.
  const ScaleCase cases[] = {
      {1.0f, 1.1f, true}, {0.1f, 1.1f, false}, {0.1f, 10.2f, true}, {0.0f, 60.0f, false}};
  for (const auto& c : cases) {
    t->rang = false;
    // The second case ends with Ring still pending. Without this cancel, that leftover call would
    // carry over into the third.
    t->CancelInvoke();
    Time::timeScale = c.scale;
    t->Invoke("Ring", 1.0f);
    tw.StepSeconds(c.realSeconds, 1.0f / 50.0f);
    EXPECT_EQ(t->rang, c.fired) << "scale " << c.scale << " after " << c.realSeconds << " s";
  }
  Time::timeScale = 1.0f;
}

TEST_F(RoutineTimeTest, repeating_call_fires_per_period_until_cancelled_and_survives_disable) {
  t->InvokeRepeating("Tick", 0.5f, 1.0f);
  t->SetEnabled(false);  // delayed calls keep running while disabled
  tw.StepSeconds(2.6f, 0.02f);
  EXPECT_EQ(t->ticks, 3);  // 0.5, 1.5, 2.5
  EXPECT_TRUE(t->IsInvoking("Tick"));
  t->CancelInvoke("Tick");
  EXPECT_FALSE(t->IsInvoking());
  tw.StepSeconds(2.0f);
  EXPECT_EQ(t->ticks, 3);
}

TEST_F(RoutineTimeTest, repeating_call_that_cancels_itself_stops_and_reads_as_invoking_until_then) {
  // Due at 0.1, 0.6 and 1.1 seconds, so all three runs fit into the 1.2 seconds stepped below.
  t->InvokeRepeating("TickThenStop", 0.1f, 0.5f);
  tw.StepSeconds(1.2f, 0.02f);
  EXPECT_EQ(t->ticks, 3);
  EXPECT_TRUE(t->invokingInside);
  EXPECT_FALSE(t->IsInvoking("TickThenStop"));
  // Long enough for about six more periods, so a call that had survived its own cancel would show
  // up in ticks.
  tw.StepSeconds(3.0f, 0.02f);
  EXPECT_EQ(t->ticks, 3);
}

TEST_F(RoutineTimeTest, invoke_of_unknown_or_argument_taking_name_is_one_logged_error) {
  t->Invoke("NoSuchOp", 0.1f);
  EXPECT_EQ(tw.logs().Count("NoSuchOp"), 1);
  // A name that cannot be resolved is refused when Invoke is called, and nothing is left pending.
  EXPECT_FALSE(t->IsInvoking());
}

TEST_F(RoutineTimeTest, delayed_call_of_a_routine_name_only_makes_the_routine) {
  t->Invoke("Count", 0.0f);
  tw.StepFrames(2);
  // Calling Count() through Invoke makes a Routine that nobody starts, so not even the first line
  // of its body runs.
  EXPECT_EQ(t->steps, 0);
  t->StartCoroutine("Count");
  EXPECT_EQ(t->steps, 1);  // runs at once up to its first wait
  tw.StepSeconds(1.1f);
  EXPECT_EQ(t->steps, 2);
}

TEST_F(RoutineTimeTest, realtime_wait_ends_under_time_scale_zero_game_time_wait_does_not) {
  Time::timeScale = 0.0f;
  t->StartCoroutine(t->RealWait());
  t->StartCoroutine(t->Count());
  tw.StepSeconds(1.2f);
  EXPECT_TRUE(t->rang);
  // The body ran to its wait and stays there: at scale 0 no game time passes, while the realtime
  // wait has already ended.
  EXPECT_EQ(t->steps, 1);
  Time::timeScale = 1.0f;
  tw.StepSeconds(1.2f);
  EXPECT_EQ(t->steps, 2);
}

TEST_F(RoutineTimeTest, routines_stop_when_their_object_is_deactivated_but_not_when_disabled) {
  t->StartCoroutine(t->Count());
  t->SetEnabled(false);
  tw.StepSeconds(1.1f);
  EXPECT_EQ(t->steps, 2);
  t->SetEnabled(true);
  t->StartCoroutine(t->Count());
  t->gameObject->SetActive(false);
  t->gameObject->SetActive(true);
  tw.StepSeconds(1.5f);
  // The first Count adds two steps and the second adds one before deactivation ends it.
  // Reactivating does not bring it back; a total of 4 would mean that it did.
  EXPECT_EQ(t->steps, 3);
}

TEST_F(RoutineTimeTest, starting_a_routine_on_an_inactive_object_logs_and_does_nothing) {
  t->gameObject->SetActive(false);
  EXPECT_FALSE(t->StartCoroutine(t->Count()));
  EXPECT_EQ(t->steps, 0);
  EXPECT_EQ(tw.logs().Count("inactive"), 1);
}

TEST_F(RoutineTimeTest, nested_routines_run_in_turn_and_wait_until_resumes_when_true) {
  t->StartCoroutine(t->Parent());
  tw.StepFrames(1);
  // The parent is already inside the first Child, waiting, when StartCoroutine returns. This frame
  // finishes that child and starts the second, which waits for the next frame.
  EXPECT_EQ(t->steps, 1);
  tw.StepFrames(1);
  EXPECT_EQ(t->steps, 2);
  // The parent resumes in the same frame in which its last child ends, with no extra frame between
  // them.
  EXPECT_TRUE(t->rang);
  t->rang = false;
  t->StartCoroutine(t->Waiter());
  tw.StepFrames(3);
  EXPECT_FALSE(t->rang);
  t->flag = true;
  tw.StepFrames(1);
  EXPECT_TRUE(t->rang);
}

TEST_F(RoutineTimeTest, stop_all_routines_ends_them) {
  t->StartCoroutine(t->Count());
  t->StopAllCoroutines();
  tw.StepSeconds(1.5f);
  EXPECT_EQ(t->steps, 1);
}

TEST_F(RoutineTimeTest, fixed_steps_follow_game_time_and_stop_at_scale_zero) {
  auto* f = GameObject::Create("f")->AddComponent<Fixed>();
  tw.StepFrames(1);  // Start
  // Drops any fixed steps run during the start-up frame, so the count covers just the second
  // stepped below.
  f->n = 0;
  tw.StepSeconds(1.0f, 0.01f);
  // Fifty runs in one game second mean a fixed step of 0.02 s, although frames are 0.01 s long.
  // The tolerance of one allows for rounding at the edges.
  EXPECT_NEAR(f->n, 50, 1);
  Time::timeScale = 0.0f;
  tw.StepSeconds(1.0f);
  EXPECT_NEAR(f->n, 50, 1);
  Time::timeScale = 1.0f;
}

TEST_F(RoutineTimeTest, registry_reaches_fields_and_operations_by_name) {
  CallOperation(t, "Tick");
  CallOperation(t->gameObject, "Tick");  // a scene binding on the object reaches its component
  EXPECT_EQ(t->ticks, 2);
  const FieldInfo* f = t->GetType().FindField("ticks");
  ASSERT_NE(f, nullptr);
  // The setter takes text and converts it to the field's type, as a binding would need; text that
  // is no number makes it return false.
  EXPECT_TRUE(f->set(t, Value(std::string("7"))));
  EXPECT_EQ(std::get<int>(f->get(t)), 7);
  EXPECT_FALSE(f->set(t, Value(std::string("seven"))));
  CallOperation(t, "Missing");
  EXPECT_EQ(tw.logs().Count("No operation Missing"), 1);
  // Timers::Reflect does not register this name, yet a lookup on the component's type has to find
  // it.
  const FieldInfo* enabled = t->GetType().FindField("enabled");
  ASSERT_NE(enabled, nullptr);
  EXPECT_TRUE(enabled->set(t, Value(false)));
  EXPECT_FALSE(t->enabled());
}

}  // namespace
}  // namespace tv
