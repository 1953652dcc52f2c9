// Saving without hitches: ten seconds of play at 60 FPS in which the cash and a preference change
// every frame. The longest main-thread frame is the save stall a player would feel; the target
// is no stall above 0.2 ms. The same run with every save waited for (as when saves were written
// on the main thread) is measured beside it.
#include <benchmark/benchmark.h>

#include "bench/BenchReport.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "engine/core/World.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/io/SaveWriter.h"
#include "game/profile/PlayerInventory.h"
#include "tests/testkit/TestWorld.h"

namespace {
using Clock = std::chrono::steady_clock;
constexpr int kFrames = 600;  // 10 s at 60 FPS
constexpr auto kFrame = std::chrono::microseconds(16'667);

enum class Saves { None, Writer, WaitForDisk };

void Run(benchmark::State& state, Saves saves) {
  for (auto _ : state) {
    tv::test::TestWorld tw;
    tv::PlayerInventory* inv;
    {
      tv::World::ConstructionScope scope;
      inv = tv::GameObject::Create("PlayerInventory")->AddComponent<tv::PlayerInventory>();
    }
    // The game's start: the profile and preferences written once, the writer thread running.
    inv->UpdateCash(1);
    tv::PlayerPrefs::SetInt("Volume", -1);
    tw.StepFrames(2);
    tv::SaveWriter::Flush();
    std::vector<double> ms;
    ms.reserve(kFrames);
    auto next = Clock::now();
    double maxStep = 0, maxSet = 0, maxPrefs = 0;
    for (int i = 0; i < kFrames; ++i) {
      const auto t0 = Clock::now();
      if (saves != Saves::None) {
        inv->UpdateCash(1);
        tv::PlayerPrefs::SetInt("Volume", i);
      }
      const auto tp = Clock::now();
      tv::PlayerPrefs::SaveIfDirty();  // what the end of the frame does, timed on its own
      maxPrefs =
          std::max(maxPrefs, std::chrono::duration<double, std::milli>(Clock::now() - tp).count());
      const auto t1 = Clock::now();
      tw.StepFrames(1);
      maxStep =
          std::max(maxStep, std::chrono::duration<double, std::milli>(Clock::now() - t1).count());
      maxSet = std::max(maxSet, std::chrono::duration<double, std::milli>(tp - t0).count());
      if (saves == Saves::WaitForDisk) tv::SaveWriter::Flush();
      ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
      next += kFrame;
      std::this_thread::sleep_until(next);
    }
    std::sort(ms.begin(), ms.end());
    state.counters["max_frame_ms"] = ms.back();
    state.counters["max_set_ms"] = maxSet;
    state.counters["max_step_ms"] = maxStep;
    state.counters["max_prefs_save_ms"] = maxPrefs;
    state.counters["p99_frame_ms"] = ms[ms.size() * 99 / 100];
    state.counters["median_frame_ms"] = ms[ms.size() / 2];
    state.counters["frames_over_0.2ms"] =
        static_cast<double>(std::count_if(ms.begin(), ms.end(), [](double m) { return m > 0.2; }));
  }
}

// The same frames without any save: what the machine itself adds (scheduling, page faults).
void BM_NoSaves(benchmark::State& state) { Run(state, Saves::None); }
void BM_SaveEveryFrame_Writer(benchmark::State& state) { Run(state, Saves::Writer); }
void BM_SaveEveryFrame_WaitingForDisk(benchmark::State& state) { Run(state, Saves::WaitForDisk); }
BENCHMARK(BM_NoSaves)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_SaveEveryFrame_Writer)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_SaveEveryFrame_WaitingForDisk)->Iterations(1)->Unit(benchmark::kSecond);
}  // namespace

int main(int argc, char** argv) {
  tv::bench::MedianReporter r;
  if (tv::bench::RunAll(argc, argv, r) != 0) return 1;
  tv::bench::Figure("saves: longest frame, no saves", r.Counter("BM_NoSaves", "max_frame_ms"),
                    "ms");
  tv::bench::Figure("saves: longest frame, a save every frame",
                    r.Counter("BM_SaveEveryFrame_Writer", "max_frame_ms"), "ms", "<= 0.2");
  tv::bench::Figure("saves: longest frame, every save waited for",
                    r.Counter("BM_SaveEveryFrame_WaitingForDisk", "max_frame_ms"), "ms");
  return 0;
}
