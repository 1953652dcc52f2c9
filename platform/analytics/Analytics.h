#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/analytics/AnalyticsEvent.h"
#include "platform/analytics/MemoryAnalyticsSink.h"

namespace tv {

// The analytics service's answer to its dependency check: 0 is available, anything else names
// what is missing.
enum class DependencyStatus {
  Available = 0,
  UnavailableDisabled = 1,
  UnavailableInvalid = 2,
  UnavailableMissing = 3,
  UnavailablePermission = 4,
  UnavailableUpdateRequired = 5,
  UnavailableUpdating = 6,
  UnavailableOther = 7,
};

// The app instance the service hands out once its dependencies are there.
struct AnalyticsApp {
  std::string name = "[DEFAULT]";
};

// The analytics service stand-in: the game logs events by name (a few with parameters); every
// installed sink receives them while collection is on (as with the real service it is on until
// switched off). The in-memory record always listens, so tests and QA scripts can read what the
// game logged. Like the real service it outlives a world: a game restart does not forget what
// was sent, and the session id stays until the host ends.
struct Analytics {
  static void LogEvent(const std::string& name);
  static void LogEvent(const std::string& name, std::vector<AnalyticsParam> params);

  // Asks the service to check and fix what it needs. The answer comes later, on the main loop
  // (at the end of a frame), never inside this call; without a world it comes at once.
  static void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done);
  static const AnalyticsApp& DefaultInstance();
  static void SetAnalyticsCollectionEnabled(bool enabled);
  static bool collectionEnabled();
  static const std::string& sessionId();

  // Tests and QA scripts: what the next dependency check answers (default: available).
  static void SetDependencyStatus(DependencyStatus status);

  // Not owned; remove before the sink dies.
  static void AddSink(AnalyticsSink* sink);
  static void RemoveSink(AnalyticsSink* sink);

  static MemoryAnalyticsSink& memory();
};

}  // namespace tv
