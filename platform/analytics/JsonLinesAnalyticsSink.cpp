#include "platform/analytics/JsonLinesAnalyticsSink.h"

#include <nlohmann/json.hpp>

#include "engine/io/DataFolder.h"
#include "engine/io/Debug.h"
#include "engine/io/FileUtil.h"

namespace tv {

std::string JsonLinesAnalyticsSink::ToJsonLine(const AnalyticsEvent& event) {
  nlohmann::ordered_json j;
  j["time"] = event.time;
  j["event"] = event.name;
  if (!event.params.empty()) {
    auto& p = j["params"];
    p = nlohmann::ordered_json::object();
    for (const auto& param : event.params) {
      if (const auto* s = std::get_if<std::string>(&param.value))
        p[param.name] = *s;
      else
        p[param.name] = std::get<double>(param.value);
    }
  }
  // Names come from game data; replace bad UTF-8 instead of throwing.
  return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void JsonLinesAnalyticsSink::LoadExisting(const std::filesystem::path& path) {
  path_ = path;
  buffer_.clear();
  lines_ = 0;
  FileRead read = ReadRegularFile(path);
  held_ = read.unreadableForNow();
  if (held_)
    Debug::LogError("Analytics: " + path.string() + " cannot be read (" + read.error +
                    "); it is left as it is and nothing more is written to it");
  if (read.ok()) {
    buffer_ = std::move(read.data);
    if (!buffer_.empty() && buffer_.back() != '\n') buffer_.push_back('\n');  // a torn last line
    for (char c : buffer_)
      if (c == '\n') ++lines_;
  }
}

void JsonLinesAnalyticsSink::Record(const AnalyticsEvent& event) {
  const std::filesystem::path path = DataFolder::File(kFileName);
  if (path != path_) LoadExisting(path);
  buffer_ += ToJsonLine(event);
  buffer_.push_back('\n');
  ++lines_;
  while (lines_ > maxLines_) {
    const size_t nl = buffer_.find('\n');
    if (nl == std::string::npos) break;
    buffer_.erase(0, nl + 1);
    --lines_;
  }
  // A second copy of the game writes nothing into the folder another copy owns.
  if (held_ || DataFolder::IsReadOnlyCopy()) return;
  const bool ok = AtomicWriteFile(path_, buffer_);
  if (!ok && !failed_) Debug::LogError("Analytics: cannot write " + path_.string());
  failed_ = !ok;
}

}  // namespace tv
