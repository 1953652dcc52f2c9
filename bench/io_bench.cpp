// Preferences on the frame path: reads by game code every frame, and the end-of-frame save check
// (which must cost next to nothing when nothing changed) against a real save of the same prefs.
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include "bench/BenchReport.h"

#include <filesystem>
#include <string>

#include "engine/io/DataFolder.h"
#include "engine/io/Debug.h"
#include "engine/io/PlayerPrefs.h"

namespace tv {
namespace {

struct PrefsFolder {
  PrefsFolder() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "tv-bench-XXXXXX").string();
    if (mkdtemp(tmpl.data())) dir = tmpl;
    Debug::SetStderr(false);
    DataFolder::Set(dir);
    PlayerPrefs::Reset();
    for (int i = 0; i < 200; ++i) PlayerPrefs::SetInt("key" + std::to_string(i), i);
    PlayerPrefs::Save();
  }
  ~PrefsFolder() {
    PlayerPrefs::Reset();
    Debug::OpenLogFile({});
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  std::filesystem::path dir;
};

void BM_PrefsGetInt(benchmark::State& state) {
  PrefsFolder f;
  const std::string key = "key150";
  for (auto _ : state) benchmark::DoNotOptimize(PlayerPrefs::GetInt(key));
}
BENCHMARK(BM_PrefsGetInt)->Repetitions(3)->ReportAggregatesOnly();

void BM_PrefsSaveIfDirtyUnchanged(benchmark::State& state) {
  PrefsFolder f;
  for (auto _ : state) {
    PlayerPrefs::SetInt("key1", 1);  // same value: not a change
    PlayerPrefs::SaveIfDirty();
  }
}
BENCHMARK(BM_PrefsSaveIfDirtyUnchanged)->Repetitions(3)->ReportAggregatesOnly();

void BM_PrefsSaveAfterChange(benchmark::State& state) {
  PrefsFolder f;
  int v = 0;
  for (auto _ : state) {
    PlayerPrefs::SetInt("key1", ++v);
    PlayerPrefs::SaveIfDirty();  // encode 200 entries, fsync, rename
  }
}
BENCHMARK(BM_PrefsSaveAfterChange)
    ->Repetitions(3)
    ->ReportAggregatesOnly()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tv

int main(int argc, char** argv) {
  tv::bench::MedianReporter r;
  if (tv::bench::RunAll(argc, argv, r) != 0) return 1;
  tv::bench::Figure("prefs: read", r.Ns("BM_PrefsGetInt"), "ns");
  tv::bench::Ratio("prefs: unchanged save check / real save", r.Ns("BM_PrefsSaveIfDirtyUnchanged"),
                   r.Ns("BM_PrefsSaveAfterChange"));
  tv::bench::Figure("prefs: save after a change", r.Ns("BM_PrefsSaveAfterChange") / 1e3, "us");
  return 0;
}
