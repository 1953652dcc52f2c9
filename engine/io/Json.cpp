#include "engine/io/Json.h"

#include <fmt/format.h>

#include "engine/io/Debug.h"
#include "engine/io/FileUtil.h"

namespace tv {
namespace fs = std::filesystem;

std::optional<Json> ParseJson(std::string_view text, std::string* error) {
  // The parser reports through exceptions; they stop here.
  try {
    return Json::parse(text.begin(), text.end());
  } catch (const Json::exception& e) {
    if (error) {
      // The message may quote the bad bytes; keep the log line plain text.
      *error = e.what();
      for (char& c : *error) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u >= 0x7f) c = '?';
      }
    }
    return std::nullopt;
  }
}

std::optional<Json> LoadJsonFile(const fs::path& path, JsonFileState* state, size_t maxBytes) {
  JsonFileState dummy;
  JsonFileState& st = state ? *state : dummy;
  FileRead read = ReadRegularFile(path, maxBytes);
  switch (read.status) {
    case ReadStatus::Missing:
      st = JsonFileState::Missing;
      return std::nullopt;
    case ReadStatus::NotAFile:
    case ReadStatus::Denied:
    case ReadStatus::Failed:
      // Not damage: it may read fine later, so it is neither moved nor replaced.
      Debug::LogError(fmt::format(
          "{}: cannot be read ({}); left as it is and never written over, changes stay in memory",
          path.string(), read.error));
      st = JsonFileState::Unreadable;
      return std::nullopt;
    case ReadStatus::TooLarge:
      MoveAside(path, "too large: " + read.error);
      st = JsonFileState::MovedAside;
      return std::nullopt;
    case ReadStatus::Ok:
      break;
  }
  std::string error;
  auto j = ParseJson(read.data, &error);
  if (!j) {
    MoveAside(path, "not valid JSON: " + error);
    st = JsonFileState::MovedAside;
    return std::nullopt;
  }
  st = JsonFileState::Loaded;
  return j;
}

bool SaveJsonFile(const fs::path& path, const Json& j) {
  if (path.has_parent_path()) {
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
  }
  // Replace rather than throw on text that is not UTF-8.
  std::string text = j.dump(2, ' ', false, Json::error_handler_t::replace);
  text += '\n';
  return AtomicWriteFile(path, text);
}

}  // namespace tv
