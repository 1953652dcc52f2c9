#include "engine/io/FileUtil.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>

#include "engine/io/Debug.h"

namespace tv {
namespace fs = std::filesystem;
namespace {
std::atomic<WriteFault> g_fault{WriteFault::None};

bool WriteAll(int fd, std::string_view data) {
  size_t off = 0;
  while (off < data.size()) {
    ssize_t n = ::write(fd, data.data() + off, data.size() - off);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    off += static_cast<size_t>(n);
  }
  return true;
}

void FsyncFolder(const fs::path& dir) {
  int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}
}  // namespace

void SetWriteFault(WriteFault fault) { g_fault = fault; }

bool AtomicWriteFile(const fs::path& path, std::string_view data) {
  const WriteFault fault = g_fault.load();
  fs::path tmp = path;
  tmp += ".tmp";
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) {
    Debug::LogError(fmt::format("Cannot write {}: {}", path.string(), std::strerror(errno)));
    return false;
  }
  bool ok = fault != WriteFault::TempWrite && WriteAll(fd, data);
  if (!ok) {
    ::close(fd);
    ::unlink(tmp.c_str());
    Debug::LogError(fmt::format("Cannot write {}: write failed", path.string()));
    return false;
  }
  if (fault == WriteFault::CrashAfterTempWrite) {
    // As if the process died here: the temp file stays, the real file is untouched.
    ::close(fd);
    return false;
  }
  // A failed fsync is never retried and trusted: the data may not be on disk.
  if (fault == WriteFault::Fsync || ::fsync(fd) != 0) {
    ::close(fd);
    ::unlink(tmp.c_str());
    Debug::LogError(fmt::format("Cannot write {}: fsync failed", path.string()));
    return false;
  }
  ::close(fd);
  if (fault == WriteFault::Rename || ::rename(tmp.c_str(), path.c_str()) != 0) {
    ::unlink(tmp.c_str());
    Debug::LogError(fmt::format("Cannot write {}: rename failed", path.string()));
    return false;
  }
  FsyncFolder(path.parent_path());
  return true;
}

std::optional<std::string> ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream ss;
  ss << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return ss.str();
}

fs::path MoveAside(const fs::path& path, std::string_view why, std::string_view suffix) {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
  fs::path target = path;
  target += fmt::format(".{}-{}", suffix, stamp);
  for (int i = 1; fs::exists(target); ++i) {
    target = path;
    target += fmt::format(".{}-{}-{}", suffix, stamp, i);
  }
  std::error_code ec;
  fs::rename(path, target, ec);
  if (ec) {
    Debug::LogError(
        fmt::format("{} ({}); could not move it aside: {}", path.string(), why, ec.message()));
    return {};
  }
  Debug::LogError(
      fmt::format("{} ({}); moved aside to {}", path.string(), why, target.filename().string()));
  return target;
}

}  // namespace tv
