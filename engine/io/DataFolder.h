#pragma once
#include <filesystem>
#include <optional>
#include <string_view>

namespace tv {

// The persistent data folder. Order: an explicit folder (--data-dir, tests), then the
// TARVOLO_DATA_DIR environment variable, then $XDG_DATA_HOME/tarvolo, then ~/.local/share/tarvolo.
//
// One running copy of the game owns the folder (a lock on "tarvolo.lock" inside it). A second
// copy started on the same folder plays on, reads what is there and writes nothing at all — no
// preferences, no profile, no log file — and says so once. It does not wait: a game that does
// not appear when started looks broken, and the copy the player meant to use is the one already
// running. The window shows IsReadOnlyCopy() as a notice.
struct DataFolder {
  static std::filesystem::path Resolve(const std::optional<std::filesystem::path>& explicitDir);
  // Creates it, takes its lock (dropping the previous folder's), opens player.log there when the
  // lock was had, and removes temp files a killed earlier run left behind.
  static void Set(const std::filesystem::path& dir);
  static const std::filesystem::path& Path();  // Set() must have run (else Resolve(nullopt))
  static std::filesystem::path File(std::string_view name);  // a file inside it; "/x.json" allowed

  // Another running copy holds the folder: nothing may be written into it.
  static bool IsReadOnlyCopy();
  // Drops the lock and forgets the folder (tests, between worlds of different folders).
  static void Release();
  static constexpr std::string_view kLockFileName = "tarvolo.lock";
};

}  // namespace tv
