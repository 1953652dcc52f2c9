#pragma once
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tv {

// Every file the game writes goes through this: a temp file of this writer's own (name, process
// and a counter, so two writers never share one), flush, fsync, rename, fsync folder. A crash at
// any point leaves either the old or the new file. False on failure; the old file is then
// untouched. The failure is described in `error` when given, else logged (rate-limited per file).
bool AtomicWriteFile(const std::filesystem::path& path, std::string_view data,
                     std::string* error = nullptr);

// Test hook: make the next writes fail at a step. Crash leaves the temp file behind as a process
// killed after writing it would, and reports failure. NoSpace fails the write as a full disk does.
enum class WriteFault { None, TempWrite, Fsync, Rename, CrashAfterTempWrite, NoSpace };
void SetWriteFault(WriteFault fault);

// Reading a file the game did not necessarily write: only a regular file of at most `maxBytes`
// is read. A FIFO, a device (a link to /dev/zero), a folder or a socket is refused without
// blocking; a file too large is refused before anything is allocated for it.
enum class ReadStatus {
  Ok,
  Missing,   // nothing there
  NotAFile,  // a folder, FIFO, device or socket: leave it alone
  TooLarge,  // a regular file past the bound: damaged, or not ours
  Denied,    // permissions: may read fine later, never a sign of damage
  Failed,    // another I/O error: may read fine later
};
struct FileRead {
  ReadStatus status = ReadStatus::Missing;
  std::string data;
  std::string error;  // why, for a log line
  bool ok() const { return status == ReadStatus::Ok; }
  // Worth keeping the file for a later run: never overwrite or move it.
  bool unreadableForNow() const {
    return status == ReadStatus::NotAFile || status == ReadStatus::Denied ||
           status == ReadStatus::Failed;
  }
};
inline constexpr size_t kDefaultMaxReadBytes = 16u << 20;
FileRead ReadRegularFile(const std::filesystem::path& path, size_t maxBytes = kDefaultMaxReadBytes);

// ReadRegularFile's data, nullopt for anything but Ok.
std::optional<std::string> ReadFile(const std::filesystem::path& path,
                                    size_t maxBytes = kDefaultMaxReadBytes);

// Moves an unreadable file to "<name>.<suffix>-<YYYYMMDD-HHMMSS>" (never deletes it) and logs why.
// Returns the new path, empty when the move failed.
std::filesystem::path MoveAside(const std::filesystem::path& path, std::string_view why,
                                std::string_view suffix = "corrupt");

// Keeps the file where it is and leaves the same bytes beside it under the moved-aside name (a
// hard link, so a full disk still keeps the evidence; a copy where links do not work). The next
// save may then replace the original. Does not log. Empty on failure.
std::filesystem::path KeepAside(const std::filesystem::path& path, std::string_view suffix);

// Where a moved-aside copy of `path` would go now (first free name).
std::filesystem::path AsideName(const std::filesystem::path& path, std::string_view suffix);

// Removes temp files a killed writer left next to `path` ("<name>.tmp-*"). Only safe while no
// other process writes there (the data folder lock is held).
void RemoveStaleTempFiles(const std::filesystem::path& folder);

}  // namespace tv
