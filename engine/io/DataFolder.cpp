#include "engine/io/DataFolder.h"

#include <cstdlib>
#include <string>

#include "engine/core/Statics.h"
#include "engine/io/Debug.h"

namespace tv {
namespace fs = std::filesystem;
namespace {
fs::path& Current() {
  static fs::path p;
  return p;
}
}  // namespace

fs::path DataFolder::Resolve(const std::optional<fs::path>& explicitDir) {
  if (explicitDir && !explicitDir->empty()) return *explicitDir;
  if (const char* env = std::getenv("TARVOLO_DATA_DIR"); env && *env) return env;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return fs::path(xdg) / "tarvolo";
  if (const char* home = std::getenv("HOME"); home && *home)
    return fs::path(home) / ".local" / "share" / "tarvolo";
  return fs::current_path() / "tarvolo-data";
}

namespace {
// player.log belongs to the folder the host opened; it closes when the host ends.
const bool kLogReset = TV_STATIC_RESET(
    "DataFolder::playerLog", [] { Debug::OpenLogFile({}); }, StaticScope::Host);
}  // namespace

void DataFolder::Set(const fs::path& dir) {
  (void)kLogReset;
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) Debug::LogError("Cannot create data folder " + dir.string() + ": " + ec.message());
  Current() = dir;
  Debug::OpenLogFile(dir / "player.log");
}

const fs::path& DataFolder::Path() {
  if (Current().empty()) Set(Resolve(std::nullopt));
  return Current();
}

fs::path DataFolder::File(std::string_view name) {
  while (!name.empty() && (name.front() == '/' || name.front() == '\\')) name.remove_prefix(1);
  return Path() / fs::path(std::string(name));
}

}  // namespace tv
