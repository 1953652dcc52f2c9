// Engine overhead: per-frame Update dispatch through the real world step against a bare
// virtual-call loop over the same components, plus Ref, GetComponent, delayed calls and routine
// resumes.
#include <benchmark/benchmark.h>

#include "bench/BenchReport.h"

#include <cstdio>
#include <memory>

#include "engine/core/Prefab.h"
#include "engine/core/World.h"
#include "engine/io/Debug.h"
#include "tests/testkit/TestWorld.h"

namespace tv {
namespace {

// The component being measured. Its Update is a single addition, so the timings mostly show the
// cost of reaching it.
class Spinner : public MonoBehaviour {
  TV_CLASS(Spinner, MonoBehaviour)
 public:
  // Registers Poke with the reflector; BM_InvokeScheduleAndFire asks for it by name.
  static void Reflect(Reflector<Spinner>& r) { TV_OP(r, Poke); }
  float angle = 0;
  int pokes = 0;
  void Update() override { angle += 0.5f; }
  void Poke() { ++pokes; }
  // Never finishes: it suspends until the next frame each time round, so one started routine gives
  // a steady supply of resumes.
  Routine Loop() {
    for (;;) co_await NextFrame{};
  }
};

// A test world filled with n spinners. The world is declared first, so it exists before the
// constructor instantiates into it; the vector holds plain pointers and owns nothing.
struct Scene {
  test::TestWorld tw;
  std::vector<Spinner*> spinners;
  explicit Scene(int n) {
    Prefabs::Register("Spinner", [](Transform* parent) {
      auto* go = GameObject::Create("Spinner", parent);
      go->AddComponent<Spinner>();
      return go;
    });
    for (int i = 0; i < n; ++i) spinners.push_back(Instantiate("Spinner")->GetComponent<Spinner>());
    // Two frames run before any timing, which keeps first-frame work out of the measurements.
    tw.StepFrames(2);
  }
};

// Times whole world frames. With an argument of 0 there are no spinners, which shows the fixed
// cost of a frame.
void BM_WorldFrame(benchmark::State& st) {
  Scene s(static_cast<int>(st.range(0)));
  for (auto _ : st) {
    s.tw.clock().Advance(1.0 / 60.0);
    s.tw.world().Frame();
  }
  st.SetItemsProcessed(st.iterations() * st.range(0));
}

void BM_BareVirtualLoop(benchmark::State& st) {
  Scene s(static_cast<int>(st.range(0)));
  // Holding the spinners as Component pointers makes the loop below call Update through the
  // virtual table.
  std::vector<Component*> all(s.spinners.begin(), s.spinners.end());
  for (auto _ : st) {
    for (Component* c : all) c->Update();
    // Makes the compiler assume memory is read here, so the writes to angle can't be dropped or
    // merged across iterations.
    benchmark::ClobberMemory();
  }
  st.SetItemsProcessed(st.iterations() * st.range(0));
}

void BM_RefDeref(benchmark::State& st) {
  Scene s(100);
  Ref<Spinner> r = s.spinners[50];
  // DoNotOptimize keeps the otherwise unused result, and with it the dereference, from being
  // removed.
  for (auto _ : st) benchmark::DoNotOptimize(r.get());
}

void BM_GetComponent(benchmark::State& st) {
  Scene s(10);
  GameObject* go = s.spinners[3]->gameObject;
  for (auto _ : st) benchmark::DoNotOptimize(go->GetComponent<Spinner>());
}

// Each iteration schedules 1,000 zero-delay calls and steps one frame, so the time per item also
// includes that frame's Update dispatch.
void BM_InvokeScheduleAndFire(benchmark::State& st) {
  Scene s(1000);
  for (auto _ : st) {
    for (Spinner* sp : s.spinners) sp->Invoke("Poke", 0.0f);
    s.tw.clock().Advance(1.0 / 60.0);
    s.tw.world().Frame();
  }
  st.SetItemsProcessed(st.iterations() * 1000);
}

void BM_RoutineResume(benchmark::State& st) {
  Scene s(1000);
  // Routines start once, outside the timed loop, so creating them isn't counted.
  for (Spinner* sp : s.spinners) sp->StartCoroutine(sp->Loop());
  for (auto _ : st) {
    s.tw.clock().Advance(1.0 / 60.0);
    s.tw.world().Frame();
  }
  st.SetItemsProcessed(st.iterations() * 1000);
}

// Ratios are taken from the medians of five repetitions.
BENCHMARK(BM_WorldFrame)->Arg(0)->Arg(2000)->Arg(20000)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(BM_BareVirtualLoop)->Arg(2000)->Arg(20000)->Repetitions(5)->ReportAggregatesOnly();
// This and the three below have no repetitions, so their figures come from a single run.
BENCHMARK(BM_RefDeref);
BENCHMARK(BM_GetComponent);
BENCHMARK(BM_InvokeScheduleAndFire);
BENCHMARK(BM_RoutineResume);

}  // namespace
}  // namespace tv

// Prints the dispatch ratio (target <= 1.5x) and the share of a 60 FPS frame a 2,000-component
// frame takes.
int main(int argc, char** argv) {
  tv::bench::MedianReporter r;
  // Must come before the lines below, since it fills the reporter they read from.
  if (tv::bench::RunAll(argc, argv, r) != 0) return 1;
  // Prints nothing if either benchmark didn't run, for example when a filter left it out. 30,000
  // ns against 20,000 ns would print 1.5.
  tv::bench::Ratio("engine: Update dispatch / bare loop, 2,000 components",
                   r.Ns("BM_WorldFrame/2000"), r.Ns("BM_BareVirtualLoop/2000"), "<= 1.5");
  tv::bench::Ratio("engine: Update dispatch / bare loop, 20,000 components",
                   r.Ns("BM_WorldFrame/20000"), r.Ns("BM_BareVirtualLoop/20000"), "<= 1.5");
  const double f2000 = r.Ns("BM_WorldFrame/2000");
  tv::bench::Figure("engine: 2,000-component frame", f2000 / 1e3, "us");
  // 16.667e6 is one 60 FPS frame in nanoseconds, so a frame of 50,000 ns comes out as 0.3 %.
  tv::bench::Figure("engine: 2,000-component frame, share of 60 FPS", 100.0 * f2000 / 16.667e6,
                    "%");
  tv::bench::Figure("engine: GetComponent", r.Ns("BM_GetComponent"), "ns");
  return 0;
}
