// A whole headless frame of the open-world town on foot, with the traffic and walkers its layout
// asks for, then 2x and 4x of both. Each frame is split into update (Start, FixedUpdate, Update,
// LateUpdate, delayed calls, routines, end of frame; the walkers' path following taken out),
// physics (Bullet's steps and the pose sync round them), navigation (the walkers' agents) and
// event delivery (triggers and collisions after each step). Figures are per-frame medians of one
// run, also as a share of a 60 FPS frame (16.7 ms) on one core.
#include <benchmark/benchmark.h>

#include "bench/BenchReport.h"

#include <algorithm>
#include <chrono>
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

BENCHMARK_MAIN();
