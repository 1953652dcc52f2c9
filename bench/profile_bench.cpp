// Cost of the profile reads and writes the garage makes: the cash display reads the cash five
// times a frame (one lookup and one decipherment each); a payment enciphers and persists at once.
#include <benchmark/benchmark.h>

#include "bench/BenchReport.h"

#include <chrono>

#include "engine/core/World.h"
#include "game/profile/PlayerInventory.h"
#include "platform/securestore/SecureStore.h"
#include "tests/testkit/TestWorld.h"

namespace {
using Clock = std::chrono::steady_clock;
constexpr double kFrameSeconds = 1.0 / 60.0;

struct Profile {
  tv::test::TestWorld world;
  tv::PlayerInventory* inventory;
  Profile() {
    tv::World::ConstructionScope scope;
    inventory = tv::GameObject::Create("PlayerInventory")->AddComponent<tv::PlayerInventory>();
    inventory->InitialCoins = 5000;
  }
  // A profile of realistic size: a few settings and a handful of cars with their looks.
  void Fill() {
    inventory->UpdateCash(0);
    for (int i = 0; i < 11; ++i) {
      const std::string car = "Car" + std::to_string(i) + "(Clone)";
      inventory->BuyCarwith_coin(car);
      inventory->SetCarRims(car, i);
      inventory->SetColor(tv::Color::red(), car);
      inventory->SetCarSettings(tv::CarSettings::Suspension, car, 0.3f);
    }
    inventory->SetMusicPrefs(1);
    inventory->SetSoundPrefs(1);
  }
};

double SecondsPerIteration(Clock::time_point start, benchmark::State& state) {
  const double s = std::chrono::duration<double>(Clock::now() - start).count();
  return state.iterations() ? s / static_cast<double>(state.iterations()) : 0.0;
}

void BM_GetCash(benchmark::State& state) {
  Profile p;
  p.Fill();
  const auto start = Clock::now();
  for (auto _ : state) benchmark::DoNotOptimize(p.inventory->GetCash());
  state.counters["us_per_call"] = SecondsPerIteration(start, state) * 1e6;
}
BENCHMARK(BM_GetCash)->Repetitions(3)->ReportAggregatesOnly();

// The garage's per-frame cost, as a share of a 60 FPS frame (16.67 ms).
void BM_GetCashFiveTimesPerFrame(benchmark::State& state) {
  Profile p;
  p.Fill();
  const auto start = Clock::now();
  for (auto _ : state)
    for (int i = 0; i < 5; ++i) benchmark::DoNotOptimize(p.inventory->GetCash());
  state.counters["frame_percent"] = SecondsPerIteration(start, state) / kFrameSeconds * 100.0;
}
BENCHMARK(BM_GetCashFiveTimesPerFrame)->Repetitions(3)->ReportAggregatesOnly();

// Encipher plus the atomic write (temp file, fsync, rename, folder fsync) of the whole store.
void BM_UpdateCash(benchmark::State& state) {
  Profile p;
  p.Fill();
  const auto start = Clock::now();
  for (auto _ : state) benchmark::DoNotOptimize(p.inventory->UpdateCash(1));
  const double perCall = SecondsPerIteration(start, state);
  state.counters["ms_per_call"] = perCall * 1e3;
  state.counters["frame_percent"] = perCall / kFrameSeconds * 100.0;
}
BENCHMARK(BM_UpdateCash)
    ->Repetitions(3)
    ->ReportAggregatesOnly()
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  tv::bench::MedianReporter r;
  if (tv::bench::RunAll(argc, argv, r) != 0) return 1;
  tv::bench::Figure("profile: cash read", r.Ns("BM_GetCash"), "ns");
  tv::bench::Figure("profile: five cash reads, share of 60 FPS",
                    100.0 * r.Ns("BM_GetCashFiveTimesPerFrame") / 16.667e6, "%");
  tv::bench::Figure("profile: payment (encipher and persist)", r.Ns("BM_UpdateCash") / 1e6, "ms");
  return 0;
}
