/*
 * Drives a DelayedCallQueue by hand: Add takes the time now, a delay and a repeat period, and
 * RunDue takes the time to run up to, so due times are exact numbers rather than frame times. The
 * probe's operations write their names into the fixture's log, from which the tests read the order
 * of calls. The world owns the probe and carries out its destruction.
 */
#include "engine/core/DelayedCallQueue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "tests/testkit/TestWorld.h"

namespace tv {
namespace {

class QueueProbe : public MonoBehaviour {
  TV_CLASS(QueueProbe, MonoBehaviour)
 public:
  static void Reflect(Reflector<QueueProbe>& r) {
    r.Op("A", &QueueProbe::A);
    r.Op("B", &QueueProbe::B);
    r.Op("Again", &QueueProbe::Again);
    // Takes an int, so the refusal test has an operation that exists yet cannot be called without
    // an argument.
    r.Op("Take", &QueueProbe::Take);
  }
  std::vector<std::string>* log = nullptr;
  DelayedCallQueue* queue = nullptr;
  void A() { log->push_back("A"); }
  void B() { log->push_back("B"); }
  // Asks for another call that is due at once: it must wait for the next run.
  void Again() {
    log->push_back("Again");
    queue->Add(this, "A", 0.0, 0.0f, -1.0f);
  }
  void Take(int) {}
};

struct QueueFixture : ::testing::Test {
  test::TestWorld tw;
  DelayedCallQueue q;
  std::vector<std::string> log;
  QueueProbe* p = nullptr;
  void SetUp() override {
    p = GameObject::Create("probe")->AddComponent<QueueProbe>();
    p->log = &log;
    p->queue = &q;
  }
};

TEST_F(QueueFixture, calls_run_by_due_time_then_in_the_order_asked) {
  q.Add(p, "B", 0.0, 2.0f, -1.0f);
  q.Add(p, "A", 0.0, 1.0f, -1.0f);
  q.Add(p, "B", 0.0, 1.0f, -1.0f);
  q.RunDue(0.5);
  EXPECT_TRUE(log.empty());
  q.RunDue(3.0);
  // The due times are 2, 1 and 1. A was asked for before the B it ties with, so it runs first, and
  // the B added before both comes last.
  EXPECT_EQ(log, (std::vector<std::string>{"A", "B", "B"}));
  EXPECT_EQ(q.size(), 0u);
}

TEST_F(QueueFixture, a_call_asked_for_during_a_run_waits_for_the_next_run) {
  q.Add(p, "Again", 0.0, 0.0f, -1.0f);
  q.RunDue(0.0);
  EXPECT_EQ(log, (std::vector<std::string>{"Again"}));
  q.RunDue(0.0);
  EXPECT_EQ(log, (std::vector<std::string>{"Again", "A"}));
}

TEST_F(QueueFixture, repeating_calls_come_back_each_period_until_cancelled) {
  q.Add(p, "A", 0.0, 1.0f, 1.0f);
  q.Add(p, "B", 0.0, 1.0f, 1.0f);
  q.RunDue(1.0);
  q.RunDue(2.0);
  // Two calls at each of 1.0 and 2.0 make four. After the cancel, the run at 3.0 adds one more B
  // and A stays at two.
  EXPECT_EQ(log.size(), 4u);
  const std::string a = "A";
  q.Cancel(p, &a);
  EXPECT_FALSE(q.IsInvoking(p, &a));
  EXPECT_TRUE(q.IsInvoking(p, nullptr));
  q.RunDue(3.0);
  EXPECT_EQ(log.back(), "B");
  EXPECT_EQ(std::count(log.begin(), log.end(), "A"), 2);
}

TEST_F(QueueFixture, calls_die_with_their_object) {
  q.Add(p, "A", 0.0, 1.0f, -1.0f);
  Destroy(p->gameObject);
  // Destroy takes effect at the end of a frame, so a frame must pass before the queue is run.
  tw.StepFrames(1);
  q.RunDue(5.0);
  EXPECT_TRUE(log.empty());
}

TEST_F(QueueFixture, an_unknown_operation_or_one_with_an_argument_is_refused_with_one_error) {
  struct Case {
    const char* op;
    const char* error;
  };
  for (const Case& c : {Case{"Nope", "QueueProbe has no operation Nope"},
                        Case{"Take", "QueueProbe.Take takes an argument"}}) {
    tw.logs().Clear();
    EXPECT_FALSE(q.Add(p, c.op, 0.0, 0.0f, -1.0f)) << c.op;
    EXPECT_EQ(tw.logs().ErrorCount(), 1) << c.op;
    EXPECT_TRUE(tw.logs().Contains(c.error)) << c.op;
  }
  EXPECT_EQ(q.size(), 0u);
}

}  // namespace
}  // namespace tv
