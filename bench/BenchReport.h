#pragma once
// What every benchmark prints at the end: figures and ratios taken from the median of the
// repetitions (a benchmark run without repetitions counts as one), one line each, starting with
// "@ " so bench/run can gather every benchmark's lines into one table:
//   @ <name> | <value> | <unit> | <target or ->
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace tv::bench {

// Seconds on the steady clock.
inline double Now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The middle sample of a run's own per-frame timings (0 for none).
inline double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Keeps the median real time (ns per iteration) and the median of each user counter per
// benchmark. Without repetitions the single run stands for its median.
class MedianReporter : public benchmark::ConsoleReporter {
 public:
  // Colour only on a terminal, so piped output can be read by scripts.
  MedianReporter() : ConsoleReporter(isatty(fileno(stdout)) ? OO_Defaults : OO_Tabular) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      // Keyed by function and arguments, without the iterations/repeats decorations.
      std::string name = r.run_name.function_name;
      if (!r.run_name.args.empty()) name += "/" + r.run_name.args;
      const bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
      const bool single = r.run_type == Run::RT_Iteration && r.repetitions <= 1;
      if (!median && !single) continue;
      if (r.error_occurred) continue;
      ns_[name] = r.GetAdjustedRealTime() * ToNs(r.time_unit);
      for (const auto& [k, c] : r.counters) counters_[name][k] = c.value;
    }
  }
  // Median ns per iteration of a benchmark (its full name, e.g. "BM_WorldFrame/2000"); 0 if
  // it did not run.
  double Ns(const std::string& name) const {
    auto it = ns_.find(name);
    return it == ns_.end() ? 0.0 : it->second;
  }
  double Counter(const std::string& name, const std::string& counter) const {
    auto it = counters_.find(name);
    if (it == counters_.end()) return 0.0;
    auto c = it->second.find(counter);
    return c == it->second.end() ? 0.0 : c->second;
  }

 private:
  static double ToNs(benchmark::TimeUnit u) {
    switch (u) {
      case benchmark::kNanosecond:
        return 1;
      case benchmark::kMicrosecond:
        return 1e3;
      case benchmark::kMillisecond:
        return 1e6;
      case benchmark::kSecond:
        return 1e9;
    }
    return 1;
  }
  std::map<std::string, double> ns_;
  std::map<std::string, std::map<std::string, double>> counters_;
};

// One line of the table. A figure whose inputs did not run is left out.
inline void Figure(const char* name, double value, const char* unit, const char* target = "-") {
  if (!(value > 0) && !(value < 0)) return;
  std::printf(
      value >= 1000 || value <= -1000 ? "@ %s | %.0f | %s | %s\n" : "@ %s | %.4g | %s | %s\n", name,
      value, unit, target);
}
inline void Ratio(const char* name, double num, double den, const char* target = "-") {
  if (num > 0 && den > 0) Figure(name, num / den, "x", target);
}

// Runs the registered benchmarks through the reporter; the caller prints its lines after.
inline int RunAll(int argc, char** argv, MedianReporter& reporter) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  std::fflush(stdout);
  return 0;
}

}  // namespace tv::bench
