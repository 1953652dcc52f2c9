#pragma once
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string_view>

namespace tv {

// The game's content folder (scenes, prefabs, assets, data): TARVOLO_CONTENT_DIR when set, else
// the folder the build was configured from.
std::filesystem::path ContentFolder();
// Its data files (course layouts, catalogues read by procedural components).
std::filesystem::path ContentDataFolder();

// A data file of content/data by name. Missing or malformed: one logged line and an empty
// object, so builders fall back to their defaults.
nlohmann::ordered_json LoadContentData(std::string_view fileName);

}  // namespace tv
