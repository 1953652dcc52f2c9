#include "content/ContentData.h"

#include <cstdlib>

#include "engine/io/Debug.h"
#include "engine/io/FileUtil.h"

#ifndef TV_CONTENT_DATA_DIR
#define TV_CONTENT_DATA_DIR "content/data"
#endif

namespace tv {

std::filesystem::path ContentDataFolder() {
  if (const char* env = std::getenv("TARVOLO_CONTENT_DIR"); env && *env) return env;
  return TV_CONTENT_DATA_DIR;
}

nlohmann::ordered_json ParseContentData(std::string_view text, const std::string& name) {
  auto j = nlohmann::ordered_json::parse(text.begin(), text.end(), nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    Debug::LogError("Content data file malformed: " + name);
    return nlohmann::ordered_json::object();
  }
  return j;
}

nlohmann::ordered_json LoadContentData(std::string_view fileName) {
  const auto path = ContentDataFolder() / std::string(fileName);
  // Only a regular file of a sane size: a FIFO or device in the content folder never hangs or
  // floods the game.
  FileRead read = ReadRegularFile(path, kMaxContentDataBytes);
  if (!read.ok()) {
    Debug::LogError(read.status == ReadStatus::Missing
                        ? "Content data file missing: " + path.string()
                        : "Content data file unreadable: " + path.string() + ": " + read.error);
    return nlohmann::ordered_json::object();
  }
  return ParseContentData(read.data, path.string());
}

}  // namespace tv
