#pragma once
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string_view>

namespace tv {

// The folder of the game's data files (our scene editor's output): TARVOLO_CONTENT_DIR when set,
// else the folder the build was configured from.
std::filesystem::path ContentDataFolder();

// A data file of content/data by name ("profile.json"). Missing or malformed: one logged line and
// an empty object, so builders fall back to their defaults.
nlohmann::ordered_json LoadContentData(std::string_view fileName);

}  // namespace tv
