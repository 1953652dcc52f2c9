/*
 * Locates the content folder and loads JSON files from its data subfolder.
 */
#include "content/ContentData.h"

#include <cstdlib>

#include "engine/scene/SceneFile.h"

#ifndef TV_CONTENT_DIR
#define TV_CONTENT_DIR "content"
#endif

namespace tv {

std::filesystem::path ContentFolder() {
  // A variable set to an empty string counts as unset.
  if (const char* env = std::getenv("TARVOLO_CONTENT_DIR"); env && *env) return env;
  return TV_CONTENT_DIR;
}

std::filesystem::path ContentDataFolder() { return ContentFolder() / "data"; }

nlohmann::ordered_json LoadContentData(std::string_view fileName) {
  nlohmann::ordered_json j;
  // Valid JSON whose top level isn't an object also becomes an empty one.
  if (!scenefile::ReadFile(ContentDataFolder() / std::string(fileName), j) || !j.is_object())
    return nlohmann::ordered_json::object();
  return j;
}

}  // namespace tv
