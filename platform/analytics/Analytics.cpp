/*
 * Records analytics events in a built-in memory sink and passes them on to registered sinks, all
 * held in one static state. LogEvent stamps an event with time and session id and writes it to
 * memory even when collection is off; only the registered sinks are then skipped. The Host-scope
 * reset leaves those sinks registered. They are held as raw pointers, so a sink must be removed
 * before it is destroyed.
 */
#include "platform/analytics/Analytics.h"

#include <fmt/format.h>

#include <algorithm>
#include <random>

#include "engine/core/Statics.h"
#include "engine/time/DateTime.h"
#include "platform/analytics/ServiceAnswers.h"

namespace tv {
namespace {
struct State {
  MemoryAnalyticsSink memory;
  std::vector<AnalyticsSink*> sinks;
  bool collection = true;
  DependencyStatus nextStatus = DependencyStatus::Available;
  std::string session;
  AnalyticsApp app;
};
State& S() {
  static State s;
  return s;
}

std::string NewSessionId() {
  // Not the engine's generator: a session id must not move the game's seeded sequence.
  std::random_device rd;
  // Puts one random draw in the upper 32 bits and a second in the lower, printed as 16 hex digits
  // with leading zeros.
  const uint64_t v = (static_cast<uint64_t>(rd()) << 32) ^ rd();
  return fmt::format("{:016x}", v);
}

// The service's state belongs to the host: it starts over with a new one.
const bool kReset = TV_STATIC_RESET(
    "Analytics::state",
    [] {
      S().memory.Clear();
      S().collection = true;
      S().nextStatus = DependencyStatus::Available;
      S().session.clear();
    },
    StaticScope::Host);
}  // namespace

void Analytics::LogEvent(const std::string& name) { LogEvent(name, {}); }

void Analytics::LogEvent(const std::string& name, std::vector<AnalyticsParam> params) {
  (void)kReset;
  AnalyticsEvent e{name, std::move(params), DateTime::Now().ToString(), sessionId()};
  S().memory.Record(e);
  if (!S().collection) return;
  // A sink may remove itself while recording; walk a copy.
  const auto sinks = S().sinks;
  for (AnalyticsSink* s : sinks) s->Record(e);
}

void Analytics::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) {
  if (!done) return;
  // Captured at the request, so a later SetDependencyStatus affects only later checks.
  const DependencyStatus status = S().nextStatus;
  ServiceAnswers::Post([done = std::move(done), status] { done(status); });
}

const AnalyticsApp& Analytics::DefaultInstance() { return S().app; }

void Analytics::SetAnalyticsCollectionEnabled(bool enabled) {
  (void)kReset;
  S().collection = enabled;
}
bool Analytics::collectionEnabled() { return S().collection; }

const std::string& Analytics::sessionId() {
  (void)kReset;
  // Made on first use and kept until the host reset, so events logged in between share one id.
  if (S().session.empty()) S().session = NewSessionId();
  return S().session;
}

void Analytics::SetDependencyStatus(DependencyStatus status) {
  (void)kReset;
  S().nextStatus = status;
}

void Analytics::AddSink(AnalyticsSink* sink) {
  auto& v = S().sinks;
  // Null and already registered sinks are ignored, so an event reaches each sink once.
  if (sink && std::find(v.begin(), v.end(), sink) == v.end()) v.push_back(sink);
}

void Analytics::RemoveSink(AnalyticsSink* sink) { std::erase(S().sinks, sink); }

MemoryAnalyticsSink& Analytics::memory() {
  (void)kReset;
  return S().memory;
}

}  // namespace tv
