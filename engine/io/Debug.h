#pragma once
#include <cstdint>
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

  // An error that may repeat many times a second (a full disk): the first line goes out, later
  // ones with the same key are counted and summed up in one line every kRepeatSeconds.
  static void LogErrorLimited(std::string_view key, std::string_view line);
  static constexpr double kRepeatSeconds = 10.0;
  // Writes the pending counts now (quit), and forgets every key.
  static void FlushLimited();
  // Tests: the clock the limiter counts seconds on (null: the monotonic clock).
  static void SetLimiterClock(std::function<double()> now);

  using Sink = std::function<void(LogLevel, std::string_view)>;
  static int AddSink(Sink sink);
  static void RemoveSink(int id);
  static void SetStderr(bool on);  // quiet tests
  // Appends to a regular file (anything else is refused); empty path closes. Past the size limit
  // the file is renamed to "<name>.1" (replacing the older one) and a new one started.
  static void OpenLogFile(const std::filesystem::path& path);
  static void SetLogFileLimit(uint64_t bytes);
  static constexpr uint64_t kDefaultLogFileLimit = 4u << 20;
};

}  // namespace tv
