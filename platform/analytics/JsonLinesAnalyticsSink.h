#pragma once
#include <cstddef>
#include <filesystem>
#include <string>

#include "platform/analytics/AnalyticsEvent.h"

namespace tv {

// One JSON object per line in "analytics.jsonl" of the data folder:
//   {"time":"2026-01-01 12:00:00","event":"ad_impression","params":{"ad_platform":"AppLovin",...}}
// The file stands in for the remote service, so it keeps only the newest `maxLines` events.
// Every write replaces the file atomically; a failed write is logged once and the events stay in
// memory for the next attempt.
class JsonLinesAnalyticsSink final : public AnalyticsSink {
 public:
  static constexpr const char* kFileName = "analytics.jsonl";
  explicit JsonLinesAnalyticsSink(size_t maxLines = 5000) : maxLines_(maxLines) {}
  void Record(const AnalyticsEvent& event) override;

  static std::string ToJsonLine(const AnalyticsEvent& event);

 private:
  void LoadExisting(const std::filesystem::path& path);
  size_t maxLines_;
  std::filesystem::path path_;  // the file the buffer belongs to (the data folder may change)
  std::string buffer_;
  size_t lines_ = 0;
  bool failed_ = false;
  bool held_ = false;  // the file is there but unreadable now: never written over
};

}  // namespace tv
