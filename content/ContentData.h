#pragma once
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace tv {

// The folder of the game's data files (our scene editor's output): TARVOLO_CONTENT_DIR when set,
// else the folder the build was configured from.
std::filesystem::path ContentDataFolder();

// A data file of content/data by name ("profile.json"). Missing or malformed: one logged line and
// an empty object, so builders fall back to their defaults.
// Only a regular file of at most kMaxContentDataBytes is read (a FIFO or device is refused).
nlohmann::ordered_json LoadContentData(std::string_view fileName);
inline constexpr size_t kMaxContentDataBytes = 16u << 20;

// The text of a data file as LoadContentData reads it (`name` for the log line).
nlohmann::ordered_json ParseContentData(std::string_view text, const std::string& name);

}  // namespace tv
