#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace tv {

enum class LogLevel { Info, Error };

// Plain lines to stderr and player.log in the data folder; sinks let tests capture them.
struct Debug {
  static void Log(std::string_view line);
  static void LogError(std::string_view line);
  static void LogWarning(std::string_view line) { Log(line); }  // only two levels exist

  using Sink = std::function<void(LogLevel, std::string_view)>;
  static int AddSink(Sink sink);
  static void RemoveSink(int id);
  static void SetStderr(bool on);                              // quiet tests
  static void OpenLogFile(const std::filesystem::path& path);  // appends; empty path closes
};

}  // namespace tv
