// Heap allocations per whole headless frame of the driving ground once warm: the player car
// drives circles among the traffic (a steady load), and every frame — update, fixed steps,
// physics, event delivery, late update, end of frame — is counted, by the replaced operator new
// and by Bullet's own allocator hook alike. The target is none. Frame time is printed alongside.
#include <LinearMath/btAlignedAllocator.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "bench/AllocCounter.h"
#include "bench/BenchReport.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/io/Debug.h"
#include "platform/traffic/TrafficSpawner.h"
#include "platform/vehicle/CarController.h"
#include "tests/testkit/TestWorld.h"

namespace tv {
namespace {

void BM_DrivingGroundFrame(benchmark::State& state) {
  Debug::SetStderr(false);
  btAlignedAllocSetCustom(&bench::CountedMalloc, &bench::PlainFree);
  test::TestWorld tw({.installGame = true});
  tw.LoadScene("TestTrack");
  // Steady: the whole traffic loop stays within reach of the camera, so no car is removed and
  // none spawned from its prefab while counting (a spawn builds objects; that is not frame work).
  if (auto* spawner = FindObjectOfType<TrafficSpawner>()) spawner->despawnDistance = 1000;
  CarController* car = CarController::ActivePlayerVehicle();
  if (!car) {
    state.SkipWithError("no player car on the driving ground");
    return;
  }
  auto drive = [car] {
    car->gasInput = 0.7f;
    car->steerInput = 0.6f;
  };
  // Up to speed on its circle, the traffic out on its loop, every pool and buffer grown.
  for (int i = 0; i < 600; ++i) {
    drive();
    tw.StepFrames(1);
  }
  const long before = bench::HeapAllocs();
  long frames = 0;
  for (auto _ : state) {
    drive();
    tw.StepFrames(1);
    ++frames;
  }
  state.counters["allocs_per_frame"] =
      static_cast<double>(bench::HeapAllocs() - before) / static_cast<double>(frames);
  state.counters["speed_kmh"] = car->speed();
  state.counters["traffic_cars"] =
      static_cast<double>(GameObject::FindGameObjectsWithTag("Traffic").size());
  Debug::SetStderr(true);
}
BENCHMARK(BM_DrivingGroundFrame)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(600)
    ->Repetitions(3)
    ->ReportAggregatesOnly();

}  // namespace
}  // namespace tv

int main(int argc, char** argv) {
  tv::bench::MedianReporter r;
  if (tv::bench::RunAll(argc, argv, r) != 0) return 1;
  tv::bench::Figure("driving ground: headless frame", r.Ns("BM_DrivingGroundFrame") / 1e3, "us");
  const double allocs = r.Counter("BM_DrivingGroundFrame", "allocs_per_frame");
  std::printf("@ driving ground: heap allocations per frame once warm | %.2f | allocs | 0\n",
              allocs);
  return 0;
}
