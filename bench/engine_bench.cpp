// Engine overhead: per-frame Update dispatch through the real world step against a bare
// virtual-call loop over the same components, plus Ref, GetComponent, delayed calls and routine
// resumes.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

#include "engine/core/Prefab.h"
#include "engine/core/World.h"
#include "engine/io/Debug.h"
#include "tests/testkit/TestWorld.h"

namespace tv {
namespace {

class Spinner : public MonoBehaviour {
  TV_CLASS(Spinner, MonoBehaviour)
 public:
  static void Reflect(Reflector<Spinner>& r) { TV_OP(r, Poke); }
  float angle = 0;
  int pokes = 0;
  void Update() override { angle += 0.5f; }
  void Poke() { ++pokes; }
  Routine Loop() {
    for (;;) co_await NextFrame{};
  }
};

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
    tw.StepFrames(2);
  }
};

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
  std::vector<Component*> all(s.spinners.begin(), s.spinners.end());
  for (auto _ : st) {
    for (Component* c : all) c->Update();
    benchmark::ClobberMemory();
  }
  st.SetItemsProcessed(st.iterations() * st.range(0));
}

void BM_RefDeref(benchmark::State& st) {
  Scene s(100);
  Ref<Spinner> r = s.spinners[50];
  for (auto _ : st) benchmark::DoNotOptimize(r.get());
}

void BM_GetComponent(benchmark::State& st) {
  Scene s(10);
  GameObject* go = s.spinners[3]->gameObject;
  for (auto _ : st) benchmark::DoNotOptimize(go->GetComponent<Spinner>());
}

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
  for (Spinner* sp : s.spinners) sp->StartCoroutine(sp->Loop());
  for (auto _ : st) {
    s.tw.clock().Advance(1.0 / 60.0);
    s.tw.world().Frame();
  }
  st.SetItemsProcessed(st.iterations() * 1000);
}

BENCHMARK(BM_WorldFrame)->Arg(0)->Arg(2000)->Arg(20000);
BENCHMARK(BM_BareVirtualLoop)->Arg(2000)->Arg(20000);
BENCHMARK(BM_RefDeref);
BENCHMARK(BM_GetComponent);
BENCHMARK(BM_InvokeScheduleAndFire);
BENCHMARK(BM_RoutineResume);

// Prints the dispatch ratio (target <= 1.5x) and the share of a 60 FPS frame a 2,000-component
// frame takes.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (auto& r : runs) times_[r.benchmark_name()] = r.GetAdjustedRealTime();
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    for (const char* n : {"2000", "20000"}) {
      double world = times_[std::string("BM_WorldFrame/") + n];
      double bare = times_[std::string("BM_BareVirtualLoop/") + n];
      if (bare > 0)
        std::printf("dispatch ratio, %s components: %.2fx (target <= 1.5x)\n", n, world / bare);
    }
    double f2000 = times_["BM_WorldFrame/2000"];
    std::printf("2,000-component frame: %.1f us = %.2f%% of a 60 FPS frame\n", f2000 / 1000.0,
                100.0 * f2000 / 16.667e6);
  }

 private:
  std::map<std::string, double> times_;
};

}  // namespace
}  // namespace tv

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  tv::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
}
