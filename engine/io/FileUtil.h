#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tv {

// Every file the game writes goes through this: temp file, flush, fsync, rename, fsync folder.
// A crash at any point leaves either the old or the new file. False (and one logged line) on
// failure; the old file is then untouched.
bool AtomicWriteFile(const std::filesystem::path& path, std::string_view data);

// Test hook: make the next writes fail at a step. Crash leaves the temp file behind as a process
// killed after writing it would, and reports failure.
enum class WriteFault { None, TempWrite, Fsync, Rename, CrashAfterTempWrite };
void SetWriteFault(WriteFault fault);

std::optional<std::string> ReadFile(const std::filesystem::path& path);

// Moves an unreadable file to "<name>.corrupt-<YYYYMMDD-HHMMSS>" (never deletes it) and logs why.
// Returns the new path, empty when the move failed.
std::filesystem::path MoveAside(const std::filesystem::path& path, std::string_view why,
                                std::string_view suffix = "corrupt");

}  // namespace tv
