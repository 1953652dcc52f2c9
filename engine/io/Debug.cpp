/*
 * Sends each log line to stderr, an optional size-limited log file and any registered sinks, all
 * through Emit. One process-wide LogState holds the settings, the open file and the repeat counts,
 * and its mutex guards all of them. LogErrorLimited and FlushLimited decide under that mutex what
 * to print, then release it before calling Emit, which locks it again. Sinks run under a second
 * mutex.
 */
#include "engine/io/Debug.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace tv {
namespace {
// Counts for one key of LogErrorLimited. The window starts when a line is let through, and `last`
// holds the newest line given for the key, printed or not.
struct Repeat {
  double windowStart = 0;
  long suppressed = 0;
  std::string last;
};

struct LogState {
  std::mutex mu;
  std::vector<std::pair<int, Debug::Sink>> sinks;
  int nextId = 1;
  bool toStderr = true;
  int fd = -1;
  std::filesystem::path path;
  uint64_t size = 0;
  uint64_t limit = Debug::kDefaultLogFileLimit;
  std::unordered_map<std::string, Repeat> repeats;
  std::function<double()> clock;
  // Sinks hear one line at a time, whichever thread logs (the save writer logs too).
  std::recursive_mutex sinkMu;
};
LogState& State() {
  static LogState s;
  return s;
}

// Runs with the state lock held, so a replacement clock must not log or call back into Debug: that
// mutex is not recursive.
double Now(LogState& s) {
  if (s.clock) return s.clock();
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

int OpenRegular(const std::filesystem::path& path, uint64_t& size) {
  // O_NONBLOCK: a FIFO in the log's place must not hold the game at start-up.
  int fd =
      ::open(path.c_str(),
             O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0644);
  if (fd < 0) return -1;
  struct stat st {};
  // Checks the opened descriptor rather than the path, so the file tested is the very one that
  // will be written.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return -1;
  }
  // Lines are appended, so bytes left by earlier runs count towards the limit.
  size = static_cast<uint64_t>(st.st_size);
  return fd;
}

// Called with the lock held.
void RotateIfFull(LogState& s) {
  if (s.fd < 0 || s.size < s.limit) return;
  ::close(s.fd);
  s.fd = -1;
  std::filesystem::path old = s.path;
  old += ".1";
  ::rename(s.path.c_str(), old.c_str());
  // If this fails, fd stays -1 and later lines skip the file while stderr and sinks carry on.
  s.fd = OpenRegular(s.path, s.size);
}

void Emit(LogLevel level, std::string_view line) {
  auto& s = State();
  // Sinks are copied so that they run after the state lock is released; a sink may then log, or
  // add and remove sinks, without deadlock. The sink mutex is recursive for a sink that logs from
  // inside its own call.
  std::vector<Debug::Sink> sinks;
  {
    std::lock_guard lock(s.mu);
    if (s.toStderr) {
      std::fwrite(line.data(), 1, line.size(), stderr);
      std::fputc('\n', stderr);
    }
    if (s.fd >= 0) {
      std::string out;
      // Room for the six characters of "ERROR " and the newline. Only the file gets this prefix;
      // sinks receive the level separately.
      out.reserve(line.size() + 8);
      if (level == LogLevel::Error) out += "ERROR ";
      out += line;
      out += '\n';
      // One write per line, so two threads never interleave inside a line. A full disk loses
      // log lines, never anything else.
      if (::write(s.fd, out.data(), out.size()) > 0) s.size += out.size();
      RotateIfFull(s);
    }
    for (auto& [id, sink] : s.sinks) sinks.push_back(sink);
  }
  std::lock_guard<std::recursive_mutex> one(s.sinkMu);
  for (auto& sink : sinks) sink(level, line);
}

std::string Summary(const Repeat& r, double seconds) {
  return fmt::format("{} (repeated {} more time{} in {:.0f} s)", r.last, r.suppressed,
                     r.suppressed == 1 ? "" : "s", seconds);
}
}  // namespace

void Debug::Log(std::string_view line) { Emit(LogLevel::Info, line); }
void Debug::LogError(std::string_view line) { Emit(LogLevel::Error, line); }

void Debug::LogErrorLimited(std::string_view key, std::string_view line) {
  auto& s = State();
  std::string out;
  {
    std::lock_guard lock(s.mu);
    const double now = Now(s);
    auto [it, fresh] = s.repeats.try_emplace(std::string(key));
    Repeat& r = it->second;
    // With a 10 s window, errors at 0, 3, 5 and 9 s print the first and count three. One at 12 s
    // prints "... (repeated 3 more times in 12 s); now: ..." and opens a new window. If no further
    // error comes, the count waits for FlushLimited.
    if (fresh || now - r.windowStart >= kRepeatSeconds) {
      // A new window: the count of the last one (if any) travels with this line.
      out = r.suppressed > 0 ? Summary(r, now - r.windowStart) + "; now: " + std::string(line)
                             : std::string(line);
      r.windowStart = now;
      r.suppressed = 0;
    } else {
      ++r.suppressed;
    }
    // Must follow the Summary call above, which quotes the previous line.
    r.last = std::string(line);
  }
  if (!out.empty()) Emit(LogLevel::Error, out);
}

void Debug::FlushLimited() {
  auto& s = State();
  std::vector<std::string> lines;
  {
    std::lock_guard lock(s.mu);
    const double now = Now(s);
    for (auto& [key, r] : s.repeats)
      if (r.suppressed > 0) lines.push_back(Summary(r, now - r.windowStart));
    s.repeats.clear();
  }
  for (auto& l : lines) Emit(LogLevel::Error, l);
}

void Debug::SetLimiterClock(std::function<double()> now) {
  auto& s = State();
  std::lock_guard lock(s.mu);
  s.clock = std::move(now);
  // Window starts taken from the old clock cannot be compared with times from the new one.
  s.repeats.clear();
}

int Debug::AddSink(Sink sink) {
  auto& s = State();
  std::lock_guard lock(s.mu);
  s.sinks.emplace_back(s.nextId, std::move(sink));
  return s.nextId++;
}
void Debug::RemoveSink(int id) {
  auto& s = State();
  std::lock_guard lock(s.mu);
  std::erase_if(s.sinks, [id](auto& p) { return p.first == id; });
}
void Debug::SetStderr(bool on) {
  auto& s = State();
  std::lock_guard lock(s.mu);
  s.toStderr = on;
}
void Debug::OpenLogFile(const std::filesystem::path& path) {
  auto& s = State();
  bool refused = false;
  {
    std::lock_guard lock(s.mu);
    if (s.fd >= 0) ::close(s.fd);
    s.fd = -1;
    s.path = path;
    s.size = 0;
    if (!path.empty()) {
      s.fd = OpenRegular(path, s.size);
      // Recorded here but reported after the block, because Emit takes the same lock.
      refused = s.fd < 0;
      RotateIfFull(s);
    }
  }
  if (refused)
    Emit(LogLevel::Error, "Cannot open the log file " + path.string() + "; logging to stderr only");
}
void Debug::SetLogFileLimit(uint64_t bytes) {
  auto& s = State();
  std::lock_guard lock(s.mu);
  // The floor of 1024 bytes keeps a tiny limit from rotating on nearly every line. A new limit is
  // first applied at the next file write or open.
  s.limit = bytes < 1024 ? 1024 : bytes;
}

}  // namespace tv
