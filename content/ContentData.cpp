#include "content/ContentData.h"

#include <cstdlib>
#include <fstream>

#include "engine/io/Debug.h"

#ifndef TV_CONTENT_DATA_DIR
#define TV_CONTENT_DATA_DIR "content/data"
#endif

namespace tv {

std::filesystem::path ContentDataFolder() {
  if (const char* env = std::getenv("TARVOLO_CONTENT_DIR"); env && *env) return env;
  return TV_CONTENT_DATA_DIR;
}

nlohmann::ordered_json LoadContentData(std::string_view fileName) {
  const auto path = ContentDataFolder() / std::string(fileName);
  std::ifstream in(path);
  if (!in) {
    Debug::LogError("Content data file missing: " + path.string());
    return nlohmann::ordered_json::object();
  }
  auto j = nlohmann::ordered_json::parse(in, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    Debug::LogError("Content data file malformed: " + path.string());
    return nlohmann::ordered_json::object();
  }
  return j;
}

}  // namespace tv
