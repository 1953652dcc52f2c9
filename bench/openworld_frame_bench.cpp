// A whole headless frame of the open-world town on foot, with the traffic and walkers its layout
// asks for, then 2x and 4x of both. Each frame is split into update (Start, FixedUpdate, Update,
// LateUpdate, delayed calls, routines, end of frame; the walkers' path following taken out),
// physics (Bullet's steps and the pose sync round them), navigation (the walkers' agents) and
// event delivery (triggers and collisions after each step). Figures are per-frame medians of one
// run, also as a share of a 60 FPS frame (16.7 ms) on one core.
#include <benchmark/benchmark.h>

#include "bench/AllocCounter.h"
#include "bench/BenchReport.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "content/world/CityBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshWorld.h"
#include "engine/physics/PhysicsWorld.h"
#include "platform/traffic/TrafficSpawner.h"
#include "tests/testkit/TestWorld.h"

namespace tv {
namespace {
using bench::Median;

using Clock = std::chrono::steady_clock;

void OpenWorldFrame(benchmark::State& state) {
  const float scale = static_cast<float>(state.range(0));
  test::TestWorld tw({.installGame = true});
  PlayerPrefs::SetInt("Mode", 2);
  PlayerPrefs::SetInt("timing", 0);
  tw.LoadScene("OpenWorldNew");
  if (auto* city = FindObjectOfType<CityBuilder>()) city->SetCrowdScale(scale);
  if (auto* spawner = FindObjectOfType<TrafficSpawner>()) spawner->spawnInterval = 0.05f;
  // Let the start-up switch finish and the traffic fill up to its count.
  tw.StepSeconds(8);

  PhysicsWorld* physics = PhysicsWorld::Find();
  NavMeshWorld* nav = World::Current().FindService<NavMeshWorld>();
  std::vector<double> total, update, step, navigation, delivery;
  total.reserve(state.max_iterations);
  update.reserve(state.max_iterations);
  step.reserve(state.max_iterations);
  navigation.reserve(state.max_iterations);
  delivery.reserve(state.max_iterations);
  const long allocs0 = bench::HeapAllocs();
  for (auto _ : state) {
    const double s0 = physics ? physics->stepSeconds : 0,
                 d0 = physics ? physics->deliverySeconds : 0;
    const double n0 = nav ? nav->agentSeconds : 0;
    const auto t0 = Clock::now();
    tw.StepFrames(1);
    const double t = std::chrono::duration<double>(Clock::now() - t0).count();
    const double s = physics ? physics->stepSeconds - s0 : 0;
    const double d = physics ? physics->deliverySeconds - d0 : 0;
    const double n = nav ? nav->agentSeconds - n0 : 0;
    total.push_back(t);
    step.push_back(s);
    delivery.push_back(d);
    navigation.push_back(n);
    update.push_back(t - s - d - n);
  }
  state.counters["allocs_per_frame"] =
      static_cast<double>(bench::HeapAllocs() - allocs0) / static_cast<double>(state.iterations());
  const double frame = 1.0 / 60.0;
  state.counters["traffic_cars"] =
      static_cast<double>(GameObject::FindGameObjectsWithTag("Traffic").size());
  state.counters["walkers_active"] = static_cast<double>(FindObjectsOfType<NavMeshAgent>().size());
  state.counters["frame_ms"] = Median(total) * 1e3;
  state.counters["update_ms"] = Median(update) * 1e3;
  state.counters["physics_ms"] = Median(step) * 1e3;
  state.counters["navigation_ms"] = Median(navigation) * 1e3;
  state.counters["events_ms"] = Median(delivery) * 1e3;
  state.counters["frame_share_60fps"] = Median(total) / frame;
}
BENCHMARK(OpenWorldFrame)->Arg(1)->Arg(2)->Arg(4)->Iterations(600)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tv

int main(int argc, char** argv) {
  tv::bench::MedianReporter r;
  if (tv::bench::RunAll(argc, argv, r) != 0) return 1;
  // The counters are medians over the frames of the run.
  const char* targets[] = {"< 5", "-", "< 20"};
  for (int scale : {1, 2, 4}) {
    const std::string b = "OpenWorldFrame/" + std::to_string(scale);
    const std::string what = "open world x" + std::to_string(scale) + ": headless frame";
    tv::bench::Figure((what + ", share of 60 FPS").c_str(),
                      100.0 * r.Counter(b, "frame_share_60fps"), "%", targets[scale / 2]);
    tv::bench::Figure((what + ", traffic cars").c_str(), r.Counter(b, "traffic_cars"), "cars");
    std::printf("@ %s, heap allocations (ours) | %.2f | allocs | -\n", what.c_str(),
                r.Counter(b, "allocs_per_frame"));
  }
  return 0;
}
