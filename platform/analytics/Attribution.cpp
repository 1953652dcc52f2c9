/*
 * Keeps one state object for the whole process: the keys and configuration the start-up calls were
 * given, and the answers the next Init will send. SetAnswers fills in the answers; Init records
 * its arguments, then queues both callbacks through ServiceAnswers, so the game hears back later
 * when a world is running.
 */
#include "platform/analytics/Attribution.h"

#include "engine/core/Statics.h"
#include "platform/analytics/ServiceAnswers.h"

namespace tv {
namespace {
struct State {
  std::vector<std::string> preInit, init;
  bool hasConfig = false;
  AttributionConfig config;
  int startCode = 0;
  int attributionError = 0;
  AttributionData data{{"network", "Organic"}, {"campaign", ""}};
};
State& S() {
  static State s;
  return s;
}
// A reset replaces the whole object, so prepared answers return to their defaults together with
// the recorded calls.
const bool kReset = TV_STATIC_RESET(
    "Attribution::state", [] { S() = State{}; }, StaticScope::Host);
}  // namespace

void Attribution::PreInit(const std::string& appKey) {
  (void)kReset;
  S().preInit.push_back(appKey);
}

void Attribution::Init(const std::string& appKey, const AttributionConfig& config,
                       const AttributionRemoteConfig&, AttributionCallback onAttribution,
                       StartCallback onStart) {
  (void)kReset;
  S().init.push_back(appKey);
  S().config = config;
  S().hasConfig = true;
  // Copied now, so a SetAnswers call made before the queue runs changes the next Init and not this
  // one.
  const int code = S().startCode, error = S().attributionError;
  const AttributionData data = S().data;
  // Queued before the attribution answer; the queue runs in order, so the start code arrives
  // first.
  if (onStart) ServiceAnswers::Post([onStart, code] { onStart(code); });
  if (onAttribution)
    ServiceAnswers::Post([onAttribution, error, data] { onAttribution(error, data); });
}

const std::vector<std::string>& Attribution::preInitKeys() { return S().preInit; }
const std::vector<std::string>& Attribution::initKeys() { return S().init; }
// Points into the shared state: a later Init changes what the caller sees.
const AttributionConfig* Attribution::lastConfig() { return S().hasConfig ? &S().config : nullptr; }

std::string Attribution::DataText(const AttributionData& data) {
  std::string out;
  for (const auto& [k, v] : data) {
    if (!out.empty()) out += ", ";
    out += k + "=" + v;
  }
  return out;
}

void Attribution::SetAnswers(int startCode, int attributionError, AttributionData data) {
  (void)kReset;
  S().startCode = startCode;
  S().attributionError = attributionError;
  S().data = std::move(data);
}

}  // namespace tv
