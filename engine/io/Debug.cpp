#include "engine/io/Debug.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <mutex>
#include <vector>

namespace tv {
namespace {
struct LogState {
  std::mutex mu;
  std::vector<std::pair<int, Debug::Sink>> sinks;
  int nextId = 1;
  bool toStderr = true;
  std::ofstream file;
};
LogState& State() {
  static LogState s;
  return s;
}
void Emit(LogLevel level, std::string_view line) {
  auto& s = State();
  std::vector<Debug::Sink> sinks;
  {
    std::lock_guard lock(s.mu);
    if (s.toStderr) {
      std::fwrite(line.data(), 1, line.size(), stderr);
      std::fputc('\n', stderr);
    }
    if (s.file.is_open()) {
      s.file << (level == LogLevel::Error ? "ERROR " : "") << line << '\n';
      s.file.flush();
    }
    for (auto& [id, sink] : s.sinks) sinks.push_back(sink);
  }
  for (auto& sink : sinks) sink(level, line);
}
}  // namespace

void Debug::Log(std::string_view line) { Emit(LogLevel::Info, line); }
void Debug::LogError(std::string_view line) { Emit(LogLevel::Error, line); }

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
  std::lock_guard lock(s.mu);
  if (s.file.is_open()) s.file.close();
  if (!path.empty()) s.file.open(path, std::ios::app);
}

}  // namespace tv
