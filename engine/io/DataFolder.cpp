#include "engine/io/DataFolder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/core/Statics.h"
#include "engine/io/Debug.h"
#include "engine/io/FileUtil.h"

namespace tv {
namespace fs = std::filesystem;
namespace {
struct FolderState {
  fs::path path;
  int lockFd = -1;
  bool readOnlyCopy = false;
};
FolderState& Current() {
  static FolderState s;
  return s;
}

void DropLock() {
  auto& s = Current();
  if (s.lockFd >= 0) ::close(s.lockFd);  // closing drops the lock
  s.lockFd = -1;
  s.readOnlyCopy = false;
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
// player.log and the folder's lock belong to the host that opened them; both go when it ends.
const bool kLogReset = TV_STATIC_RESET(
    "DataFolder::playerLog",
    [] {
      Debug::OpenLogFile({});
      DropLock();
    },
    StaticScope::Host);
}  // namespace

void DataFolder::Set(const fs::path& dir) {
  (void)kLogReset;
  auto& s = Current();
  Debug::OpenLogFile({});
  DropLock();
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) Debug::LogError("Cannot create data folder " + dir.string() + ": " + ec.message());
  s.path = dir;

  const fs::path lockPath = dir / std::string(kLockFileName);
  s.lockFd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
  if (s.lockFd < 0) {
    // A folder we cannot even make a lock in cannot take saves either; the writes will say so.
    // Playing on without the lock is no worse than before it existed.
    Debug::LogError("Cannot lock the data folder " + dir.string() + ": " + std::strerror(errno));
  } else if (::flock(s.lockFd, LOCK_EX | LOCK_NB) != 0) {
    ::close(s.lockFd);
    s.lockFd = -1;
    s.readOnlyCopy = true;
    Debug::LogError("Another copy of the game is running on the data folder " + dir.string() +
                    "; this copy saves nothing (progress made here is not kept)");
    return;  // no player.log either: the other copy is writing it
  }
  if (s.lockFd >= 0) RemoveStaleTempFiles(dir);
  Debug::OpenLogFile(dir / "player.log");
}

void DataFolder::Release() {
  Debug::OpenLogFile({});
  DropLock();
  Current().path.clear();
}

bool DataFolder::IsReadOnlyCopy() { return Current().readOnlyCopy; }

const fs::path& DataFolder::Path() {
  if (Current().path.empty()) Set(Resolve(std::nullopt));
  return Current().path;
}

fs::path DataFolder::File(std::string_view name) {
  while (!name.empty() && (name.front() == '/' || name.front() == '\\')) name.remove_prefix(1);
  return Path() / fs::path(std::string(name));
}

}  // namespace tv
