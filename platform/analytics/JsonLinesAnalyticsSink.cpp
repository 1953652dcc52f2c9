/*
 * Holds the current log file's full text in memory and hands all of it to the save writer after
 * each event. Record first makes sure the buffer belongs to the present data folder, loading what
 * the file already has, then rotates if the new line would not fit, then appends. Loading first
 * matters, because a submission carries the whole file and not just the new line.
 */
#include "platform/analytics/JsonLinesAnalyticsSink.h"

#include <nlohmann/json.hpp>

#include "engine/io/DataFolder.h"
#include "engine/io/Debug.h"
#include "engine/io/FileUtil.h"

namespace tv {

JsonLinesAnalyticsSink::JsonLinesAnalyticsSink(size_t maxBytes, std::string fileName)
    : maxBytes_(maxBytes), fileName_(std::move(fileName)) {}

std::string JsonLinesAnalyticsSink::ToJsonLine(const AnalyticsEvent& event) {
  nlohmann::ordered_json j;
  j["time"] = event.time;
  if (!event.session.empty()) j["session"] = event.session;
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

// Splits at the last dot, so "a.b.jsonl" becomes "a.b.1.jsonl". With no dot, or only a leading one
// as in ".log", the suffix goes at the end: ".log.1".
std::string JsonLinesAnalyticsSink::RotatedName(const std::string& fileName) {
  const size_t dot = fileName.rfind('.');
  if (dot == std::string::npos || dot == 0) return fileName + ".1";
  return fileName.substr(0, dot) + ".1" + fileName.substr(dot);
}

void JsonLinesAnalyticsSink::LoadExisting(const std::filesystem::path& path) {
  path_ = path;
  buffer_.clear();
  FileRead read = ReadRegularFile(path);
  held_ = read.unreadableForNow();
  if (held_)
    Debug::LogError("Analytics: " + path.string() + " cannot be read (" + read.error +
                    "); it is left as it is and nothing more is written to it");
  if (read.ok()) {
    buffer_ = std::move(read.data);
    if (!buffer_.empty() && buffer_.back() != '\n') buffer_.push_back('\n');  // a torn last line
  }
}

void JsonLinesAnalyticsSink::Submit(const std::filesystem::path& path, std::string data,
                                    uint64_t& generation,
                                    const std::shared_ptr<SaveStatus>& status) {
  // The counter rises before each submission, and the current and rotated files each have their
  // own.
  SaveWriter::Submit(path, std::move(data), ++generation, status, "analytics events");
}

void JsonLinesAnalyticsSink::Record(const AnalyticsEvent& event) {
  const std::filesystem::path path = DataFolder::File(fileName_);
  if (path != path_) LoadExisting(path);
  std::string line = ToJsonLine(event);
  line.push_back('\n');
  // A second copy of the game writes nothing into the folder another copy owns.
  const bool mayWrite = !held_ && !DataFolder::IsReadOnlyCopy();
  // With a limit of 100, a buffer of 90 and a line of 20, the 90 bytes rotate out and the new file
  // starts with the 20. An empty buffer never rotates, so a line longer than the limit is still
  // kept whole.
  if (!buffer_.empty() && buffer_.size() + line.size() > maxBytes_) {
    if (mayWrite)
      Submit(path_.parent_path() / RotatedName(fileName_), std::move(buffer_), rotatedGeneration_,
             rotatedStatus_);
    // Needed on both paths: a moved-from string has no specified content, and a copy that may not
    // write must still keep its buffer bounded.
    buffer_.clear();
  }
  buffer_ += line;
  if (mayWrite) Submit(path_, buffer_, generation_, status_);
}

}  // namespace tv
