#pragma once
#include <string>
#include <vector>

#include "platform/analytics/AnalyticsEvent.h"
#include "platform/analytics/MemoryAnalyticsSink.h"

namespace tv {

// The analytics service stand-in: the game logs events by name (a few with parameters); every
// installed sink receives them. The in-memory record always listens, so tests and QA scripts can
// read what was logged. Like the real service it outlives a world: a game restart does not
// forget what was sent.
struct Analytics {
  static void LogEvent(const std::string& name);
  static void LogEvent(const std::string& name, std::vector<AnalyticsParam> params);

  // Not owned; remove before the sink dies.
  static void AddSink(AnalyticsSink* sink);
  static void RemoveSink(AnalyticsSink* sink);

  static MemoryAnalyticsSink& memory();
};

}  // namespace tv
