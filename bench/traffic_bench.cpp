// Cost per traffic car of a whole fixed step (scripts, wheels, physics) at 10 and at 200 cars, at
// the same density: ten cars a lane 30 m apart, the lanes 100 m apart (farther than a car looks),
// so each car has the same neighbourhood whatever the count. Every repetition builds its scene
// afresh, warms it 50 steps and measures the next kSteps, so both counts time the same stretch of
// the same drive; the ratio of the per-car medians is the figure (target: 200 cars within 10 % of
// 10 cars).
#include <benchmark/benchmark.h>

#include <string>

#include "bench/BenchReport.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/io/Debug.h"
#include "engine/physics/BoxCollider.h"
#include "engine/time/Time.h"
#include "platform/traffic/TestTrafficCar.h"
#include "platform/traffic/TrafficCar.h"
#include "platform/traffic/TrafficLane.h"
#include "tests/testkit/TestWorld.h"

namespace tv {
namespace {

constexpr int kSteps = 200;
constexpr int kPerLane = 10;

struct TrafficScene {
  test::TestWorld tw;
  explicit TrafficScene(int cars) {
    World::ConstructionScope scope;
    GameObject* g = GameObject::Create("Ground");
    g->transform()->SetPosition({0, -0.5f, 0});
    g->AddComponent<BoxCollider>()->SetSize({4000, 1, 4000});
    const int lanes = (cars + kPerLane - 1) / kPerLane;
    for (int l = 0; l < lanes; ++l) {
      const float x = -1000.0f + 100.0f * static_cast<float>(l);
      GameObject* lo = GameObject::Create("Lane");
      auto* lane = lo->AddComponent<TrafficLane>();
      lane->speedLimit = 50;
      for (int i = 0; i <= 40; ++i) {
        GameObject* w = GameObject::Create("WP" + std::to_string(i), lo->transform());
        w->transform()->SetPosition({x, 0, -300.0f + 50.0f * static_cast<float>(i)});
      }
      for (int c = 0; c < kPerLane && l * kPerLane + c < cars; ++c) {
        GameObject* car = BuildTrafficCar();
        car->transform()->SetPosition({x, 0, -290.0f + 30.0f * static_cast<float>(c)});
        auto* tc = car->GetComponent<TrafficCar>();
        tc->lane = lane;
        // Alternate speeds so followers close up and the gap check matters.
        tc->cruiseSpeed = c % 2 ? 40.0f : 55.0f;
      }
    }
    tw.StepFrames(50, Time::fixedDeltaTime);
  }
};

[[gnu::noinline]] void TrafficStepOnce(TrafficScene& s) {
  s.tw.StepFrames(1, Time::fixedDeltaTime);
}

void BM_TrafficStep(benchmark::State& state) {
  Debug::SetStderr(false);
  const int cars = static_cast<int>(state.range(0));
  TrafficScene s(cars);
  for (auto _ : state) TrafficStepOnce(s);
  state.counters["cars"] = cars;
}
BENCHMARK(BM_TrafficStep)
    ->Arg(10)
    ->Arg(200)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(kSteps)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

}  // namespace
}  // namespace tv

int main(int argc, char** argv) {
  tv::bench::MedianReporter r;
  if (tv::bench::RunAll(argc, argv, r) != 0) return 1;
  const double per10 = r.Ns("BM_TrafficStep/10") / 10, per200 = r.Ns("BM_TrafficStep/200") / 200;
  tv::bench::Figure("traffic: fixed step per car, 10 cars", per10 / 1e3, "us");
  tv::bench::Figure("traffic: fixed step per car, 200 cars", per200 / 1e3, "us");
  tv::bench::Ratio("traffic: per-car cost, 200 / 10 cars", per200, per10, "<= 1.10");
  return 0;
}
