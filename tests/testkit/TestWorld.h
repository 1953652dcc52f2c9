#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/io/Debug.h"
#include "engine/time/Clock.h"

namespace tv {
class AdSimulator;
class MemoryAnalyticsSink;
class Host;
}  // namespace tv

namespace tv::test {

// A fresh folder under the system temp folder, removed with the object.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Every log line from construction on.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  int Count(const std::string& needle) const;
  bool Contains(const std::string& needle) const { return Count(needle) > 0; }
  int ErrorCount() const;
  const std::vector<std::pair<LogLevel, std::string>>& lines() const { return lines_; }
  void Clear() { lines_.clear(); }

 private:
  int id_;
  std::vector<std::pair<LogLevel, std::string>> lines_;
};

struct TestWorldOptions {
  bool installGame = false;  // the game's build list and blueprints
  unsigned seed = 12345;
  bool quiet = true;  // no log lines on stderr
};

// A world on a manual clock with a fresh data folder, a seeded random generator, captured logs
// and analytics, and the ad simulator at its default answers. Made by the same host as every
// other run of the game, so a test resets exactly what a real run resets.
class TestWorld {
 public:
  explicit TestWorld(TestWorldOptions opts = {});
  ~TestWorld();

  World& world();
  ManualClock& clock();
  Host& host() { return *host_; }
  LogCapture& logs() { return *logs_; }
  // The scriptable ad networks (default answers at the start of each test) and the events the
  // game logged to analytics since the test began.
  AdSimulator& ads();
  MemoryAnalyticsSink& analytics();
  const std::filesystem::path& dataDir() const { return dir_.path(); }

  // Frames of `dt` real seconds each (game time follows the time scale).
  void StepFrames(int n, float dt = 1.0f / 60.0f);
  // Frames until `seconds` of real time have passed.
  void StepSeconds(float seconds, float dt = 1.0f / 60.0f);
  void AdvanceWall(double seconds) { clock().AdvanceWall(seconds); }
  // Loads a scene of the build list and runs the frame that builds it.
  void LoadScene(const std::string& name);
  // Quit (quit events, saves), tear the world down and start a new one on the same data folder.
  void Restart();

 private:
  TestWorldOptions opts_;
  TempDir dir_;
  std::unique_ptr<LogCapture> logs_;
  std::unique_ptr<Host> host_;
};

}  // namespace tv::test
