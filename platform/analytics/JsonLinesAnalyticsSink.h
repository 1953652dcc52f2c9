#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/io/SaveWriter.h"
#include "platform/analytics/AnalyticsEvent.h"

namespace tv {

// One JSON object per line in a file of the data folder ("analytics.jsonl" by default):
//   {"time":"2026-01-01 12:00:00","session":"3f2a...","event":"ad_impression","params":{...}}
// The file stands in for the remote service. When the next line would take it past `maxBytes`
// it is rotated: its content becomes "<name>.1.jsonl" (replacing an older one) and a fresh file
// starts, so the folder never holds more than about twice the limit. Writes go to the save
// writer's thread, so logging never waits for the disk; a failed write is retried there and the
// events stay in memory meanwhile.
class JsonLinesAnalyticsSink final : public AnalyticsSink {
 public:
  static constexpr const char* kFileName = "analytics.jsonl";
  static constexpr size_t kDefaultMaxBytes = 1 << 20;
  explicit JsonLinesAnalyticsSink(size_t maxBytes = kDefaultMaxBytes,
                                  std::string fileName = kFileName);
  void Record(const AnalyticsEvent& event) override;

  static std::string ToJsonLine(const AnalyticsEvent& event);
  // "analytics.jsonl" -> "analytics.1.jsonl"
  static std::string RotatedName(const std::string& fileName);

 private:
  void LoadExisting(const std::filesystem::path& path);
  void Submit(const std::filesystem::path& path, std::string data, uint64_t& generation,
              const std::shared_ptr<SaveStatus>& status);
  size_t maxBytes_;
  std::string fileName_;
  std::filesystem::path path_;  // the file the buffer belongs to (the data folder may change)
  std::string buffer_;
  bool held_ = false;  // the file is there but unreadable now: never written over
  uint64_t generation_ = 0, rotatedGeneration_ = 0;
  std::shared_ptr<SaveStatus> status_ = std::make_shared<SaveStatus>();
  std::shared_ptr<SaveStatus> rotatedStatus_ = std::make_shared<SaveStatus>();
};

}  // namespace tv
