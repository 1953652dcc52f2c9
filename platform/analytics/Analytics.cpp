#include "platform/analytics/Analytics.h"

#include <algorithm>

#include "engine/core/Statics.h"
#include "engine/time/DateTime.h"

namespace tv {
namespace {
struct State {
  MemoryAnalyticsSink memory;
  std::vector<AnalyticsSink*> sinks;
};
State& S() {
  static State s;
  return s;
}
}  // namespace

void Analytics::LogEvent(const std::string& name) { LogEvent(name, {}); }

void Analytics::LogEvent(const std::string& name, std::vector<AnalyticsParam> params) {
  AnalyticsEvent e{name, std::move(params), DateTime::Now().ToString()};
  S().memory.Record(e);
  // A sink may remove itself while recording; walk a copy.
  const auto sinks = S().sinks;
  for (AnalyticsSink* s : sinks) s->Record(e);
}

void Analytics::AddSink(AnalyticsSink* sink) {
  auto& v = S().sinks;
  if (sink && std::find(v.begin(), v.end(), sink) == v.end()) v.push_back(sink);
}

void Analytics::RemoveSink(AnalyticsSink* sink) { std::erase(S().sinks, sink); }

namespace {
// The captured events stand for what reached the remote service: they start over with a host.
const bool kMemoryReset = TV_STATIC_RESET(
    "Analytics::memory", [] { S().memory.Clear(); }, StaticScope::Host);
}  // namespace

MemoryAnalyticsSink& Analytics::memory() {
  (void)kMemoryReset;
  return S().memory;
}

}  // namespace tv
