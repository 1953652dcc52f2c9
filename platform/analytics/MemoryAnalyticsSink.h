#pragma once
#include <string>
#include <vector>

#include "platform/analytics/AnalyticsEvent.h"

namespace tv {

// Keeps every event in memory, in order.
class MemoryAnalyticsSink final : public AnalyticsSink {
 public:
  void Record(const AnalyticsEvent& event) override { events_.push_back(event); }
  const std::vector<AnalyticsEvent>& events() const { return events_; }
  int Count(const std::string& name) const;
  const AnalyticsEvent* Last(const std::string& name) const;  // null when never logged
  void Clear() { events_.clear(); }

 private:
  std::vector<AnalyticsEvent> events_;
};

}  // namespace tv
