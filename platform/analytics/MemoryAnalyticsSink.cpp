/*
 * Searches the recorded events one by one, from the newest back for Last, whose pointer aims into
 * the vector and can dangle after another Record or a Clear.
 */
#include "platform/analytics/MemoryAnalyticsSink.h"

namespace tv {

int MemoryAnalyticsSink::Count(const std::string& name) const {
  int n = 0;
  for (const auto& e : events_)
    if (e.name == name) ++n;
  return n;
}

const AnalyticsEvent* MemoryAnalyticsSink::Last(const std::string& name) const {
  for (auto it = events_.rbegin(); it != events_.rend(); ++it)
    if (it->name == name) return &*it;
  return nullptr;
}

}  // namespace tv
