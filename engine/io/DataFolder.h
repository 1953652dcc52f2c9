#pragma once
#include <filesystem>
#include <optional>

namespace tv {

// The persistent data folder. Order: an explicit folder (--data-dir, tests), then the
// TARVOLO_DATA_DIR environment variable, then $XDG_DATA_HOME/tarvolo, then ~/.local/share/tarvolo.
struct DataFolder {
  static std::filesystem::path Resolve(const std::optional<std::filesystem::path>& explicitDir);
  static void Set(const std::filesystem::path& dir);  // creates it; opens player.log there
  static const std::filesystem::path& Path();         // Set() must have run (else Resolve(nullopt))
  static std::filesystem::path File(std::string_view name);  // a file inside it; "/x.json" allowed
};

}  // namespace tv
