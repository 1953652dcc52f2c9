/*
 * Replaces files whole, reads them within a size bound, and sets damaged ones aside. A write goes
 * to a temp file, is synced, then renamed over the target, and the folder is synced last.
 * MoveAside and KeepAside take their target from AsideName; KeepAside falls back on the bounded
 * read and the atomic write when it cannot link. RemoveStaleTempFiles finds leftovers by the same
 * mark the writer puts in temp names.
 */
#include "engine/io/FileUtil.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <ctime>

#include "engine/io/Debug.h"

namespace tv {
namespace fs = std::filesystem;
namespace {
// Stays set until SetWriteFault changes it, so it affects every write in between, on whichever
// thread.
std::atomic<WriteFault> g_fault{WriteFault::None};
std::atomic<unsigned long> g_tempCounter{0};
constexpr std::string_view kTempMark = ".tmp-";

// A write may take only part of the data: if 6 of 10 bytes go out, the next call sends the 4 from
// offset 6. Empty data succeeds without a write. On failure errno is left for the caller to read.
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

// A rename is an entry in the folder, so syncing the file alone does not make its new name
// durable. An empty path means the current folder. This is best effort: errors are not reported.
void FsyncFolder(const fs::path& dir) {
  int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

// Returns false in every case so that callers can report and leave in one statement. The limiter
// key contains the path, so repeated failures on one file do not hide those on another.
bool Fail(const fs::path& path, std::string* error, const std::string& why) {
  const std::string line = fmt::format("Cannot write {}: {}", path.string(), why);
  if (error)
    *error = line;
  else
    Debug::LogErrorLimited("write " + path.string(), line);
  return false;
}

std::string Stamp() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
  return stamp;
}
}  // namespace

void SetWriteFault(WriteFault fault) { g_fault = fault; }

bool AtomicWriteFile(const fs::path& path, std::string_view data, std::string* error) {
  // Read once, so a change from another thread cannot mix two faults within one write.
  const WriteFault fault = g_fault.load();
  // Our own temp name: two writers (two threads, or a second copy of the game) never write into
  // each other's temp file, so a rename always moves one whole document.
  fs::path tmp = path;
  tmp += fmt::format("{}{}-{}", kTempMark, ::getpid(), ++g_tempCounter);
  // O_EXCL refuses a name that already exists instead of reusing it. The rename carries this
  // file's mode along, so the finished file is readable and writable by its owner only.
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return Fail(path, error, std::strerror(errno));
  if (fault == WriteFault::TempWrite || fault == WriteFault::NoSpace || !WriteAll(fd, data)) {
    // Taken before close and unlink, which may change errno. With an injected fault WriteAll never
    // ran, so the error code is supplied here.
    const int err = fault == WriteFault::NoSpace     ? ENOSPC
                    : fault == WriteFault::TempWrite ? EIO
                                                     : errno;
    ::close(fd);
    ::unlink(tmp.c_str());
    return Fail(path, error, fmt::format("write failed ({})", std::strerror(err)));
  }
  if (fault == WriteFault::CrashAfterTempWrite) {
    // As if the process died here: the temp file stays, the real file is untouched.
    ::close(fd);
    return Fail(path, error, "interrupted");
  }
  // A failed fsync is never retried and trusted: the data may not be on disk.
  if (fault == WriteFault::Fsync || ::fsync(fd) != 0) {
    ::close(fd);
    ::unlink(tmp.c_str());
    return Fail(path, error, "fsync failed");
  }
  ::close(fd);
  if (fault == WriteFault::Rename || ::rename(tmp.c_str(), path.c_str()) != 0) {
    const int err = fault == WriteFault::Rename ? EIO : errno;
    ::unlink(tmp.c_str());
    return Fail(path, error, fmt::format("rename failed ({})", std::strerror(err)));
  }
  FsyncFolder(path.parent_path());
  return true;
}

FileRead ReadRegularFile(const fs::path& path, size_t maxBytes) {
  FileRead r;
  // Non-blocking, so a FIFO with no writer cannot hold the game at open.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    const int err = errno;
    // ENOTDIR means that a parent in the path is not a folder, so the file cannot exist and counts
    // as missing.
    r.status = err == ENOENT || err == ENOTDIR ? ReadStatus::Missing
               : err == EACCES || err == EPERM ? ReadStatus::Denied
               : err == ENXIO                  ? ReadStatus::NotAFile  // a socket, a lone FIFO
                                               : ReadStatus::Failed;
    r.error = std::strerror(err);
    return r;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    r.status = ReadStatus::Failed;
    r.error = std::strerror(errno);
    ::close(fd);
    return r;
  }
  if (!S_ISREG(st.st_mode)) {
    r.status = ReadStatus::NotAFile;
    r.error = S_ISDIR(st.st_mode)                          ? "a folder, not a file"
              : S_ISFIFO(st.st_mode)                       ? "a pipe, not a file"
              : S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode) ? "a device, not a file"
                                                           : "not a regular file";
    ::close(fd);
    return r;
  }
  // A file of exactly maxBytes is accepted. Testing the size here avoids allocating a buffer for a
  // huge file.
  if (st.st_size < 0 || static_cast<unsigned long long>(st.st_size) > maxBytes) {
    r.status = ReadStatus::TooLarge;
    r.error = fmt::format("{} bytes, more than the {} a file of this kind may have",
                          static_cast<long long>(st.st_size), maxBytes);
    ::close(fd);
    return r;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  r.data.resize(static_cast<size_t>(st.st_size));
  size_t got = 0;
  // Read one byte past the bound at most: a file that grew since fstat is still refused.
  while (true) {
    // The buffer being full does not prove the end of the file, so it grows to look for more. With
    // a bound of 100 and a 100-byte file, it grows to 101 and the next read returns 0: Ok. If a
    // byte was added meanwhile, got becomes 101 and the file is TooLarge.
    if (got == r.data.size()) {
      if (r.data.size() > maxBytes) break;
      r.data.resize(std::min(maxBytes + 1, r.data.size() + 4096));
    }
    ssize_t n = ::read(fd, r.data.data() + got, r.data.size() - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      r.status = errno == EACCES ? ReadStatus::Denied : ReadStatus::Failed;
      r.error = std::strerror(errno);
      r.data.clear();
      ::close(fd);
      return r;
    }
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  ::close(fd);
  // Drops the unused tail, including when the file shrank after fstat.
  r.data.resize(got);
  if (got > maxBytes) {
    r.status = ReadStatus::TooLarge;
    r.error = fmt::format("more than the {} bytes a file of this kind may have", maxBytes);
    r.data.clear();
    return r;
  }
  r.status = ReadStatus::Ok;
  return r;
}

std::optional<std::string> ReadFile(const fs::path& path, size_t maxBytes) {
  FileRead r = ReadRegularFile(path, maxBytes);
  if (!r.ok()) return std::nullopt;
  return std::move(r.data);
}

fs::path AsideName(const fs::path& path, std::string_view suffix) {
  const std::string stamp = Stamp();
  fs::path target = path;
  target += fmt::format(".{}-{}", suffix, stamp);
  std::error_code ec;
  // symlink_status does not follow links, so a dangling link also counts as taken. Further tries
  // add -1, -2 and so on to the same stamp. The name is only chosen here; nothing is created.
  for (int i = 1; fs::symlink_status(target, ec).type() != fs::file_type::not_found; ++i) {
    target = path;
    target += fmt::format(".{}-{}-{}", suffix, stamp, i);
  }
  return target;
}

fs::path MoveAside(const fs::path& path, std::string_view why, std::string_view suffix) {
  const fs::path target = AsideName(path, suffix);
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

fs::path KeepAside(const fs::path& path, std::string_view suffix) {
  const fs::path target = AsideName(path, suffix);
  // Both names now share one file. AtomicWriteFile later puts a new file under the original name,
  // so the aside name keeps the old bytes; writing in place would change both.
  if (::link(path.c_str(), target.c_str()) == 0) {
    FsyncFolder(path.parent_path());
    return target;
  }
  // The copy is held to ReadFile's default bound of 16 MiB; a larger file yields an empty path.
  auto bytes = ReadFile(path);
  if (!bytes || !AtomicWriteFile(target, *bytes)) return {};
  return target;
}

void RemoveStaleTempFiles(const fs::path& folder) {
  // Names with our own process id are skipped, as another thread may be in the middle of a write.
  // The closing dash matters: for process 41, ".tmp-41-" does not match ".tmp-411-3".
  const std::string ours = fmt::format("{}{}-", kTempMark, ::getpid());
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.find(kTempMark) == std::string::npos || name.find(ours) != std::string::npos) continue;
    // Kept apart from `ec`, so one file that cannot be removed does not end the loop.
    std::error_code rm;
    if (it->symlink_status(rm).type() == fs::file_type::regular) fs::remove(it->path(), rm);
  }
}

}  // namespace tv
