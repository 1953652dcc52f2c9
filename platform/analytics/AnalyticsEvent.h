#pragma once
#include <string>
#include <variant>
#include <vector>

namespace tv {

// A parameter value as the analytics service takes it: text or a double.
using AnalyticsValue = std::variant<std::string, double>;

struct AnalyticsParam {
  std::string name;
  AnalyticsValue value;
};

struct AnalyticsEvent {
  std::string name;
  std::vector<AnalyticsParam> params;  // in the order they were given
  std::string time;                    // local wall time, "YYYY-MM-DD HH:MM:SS"
  std::string session;                 // one id per start of the game (16 hex digits)
};

// Where logged events go. Sinks are called on the main thread, in the order they were added.
class AnalyticsSink {
 public:
  virtual ~AnalyticsSink() = default;
  virtual void Record(const AnalyticsEvent& event) = 0;
};

}  // namespace tv
