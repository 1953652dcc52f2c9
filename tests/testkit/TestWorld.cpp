/*
 * Sets up and tears down the world a test runs in, and moves its time on by hand. Log capture
 * starts before the host, so start-up lines are caught, and ends after it, so shutdown lines are
 * too; the data folder goes last, as the host still uses it.
 */
#include "tests/testkit/TestWorld.h"

#include <random>

#include "content/Game.h"
#include "engine/io/SaveWriter.h"
#include "engine/scene/SceneManager.h"
#include "platform/ads/AdSimulator.h"
#include "platform/analytics/Analytics.h"
#include "platform/analytics/MemoryAnalyticsSink.h"
#include "platform/host/Host.h"

namespace tv::test {
namespace fs = std::filesystem;

TempDir::TempDir() {
  std::random_device rd;
  for (;;) {
    path_ = fs::temp_directory_path() / ("tarvolo-test-" + std::to_string(rd()));
    // False means the folder already exists, so another number is tried and no two tests share
    // one.
    if (fs::create_directory(path_)) break;
  }
}
TempDir::~TempDir() {
  SaveWriter::Finish();  // no save still on its way into the folder
  // With an error code, a failed removal does not throw out of the destructor.
  std::error_code ec;
  fs::remove_all(path_, ec);
}

LogCapture::LogCapture() {
  // The sink holds this object's address, so the destructor has to remove it.
  id_ = Debug::AddSink(
      [this](LogLevel l, std::string_view line) { lines_.emplace_back(l, std::string(line)); });
}
LogCapture::~LogCapture() { Debug::RemoveSink(id_); }
int LogCapture::Count(const std::string& needle) const {
  int n = 0;
  for (auto& [l, s] : lines_)
    if (s.find(needle) != std::string::npos) ++n;
  return n;
}
int LogCapture::ErrorCount() const {
  int n = 0;
  for (auto& [l, s] : lines_)
    if (l == LogLevel::Error) ++n;
  return n;
}

TestWorld::TestWorld(TestWorldOptions opts) : opts_(opts) {
  if (opts_.quiet) Debug::SetStderr(false);
  logs_ = std::make_unique<LogCapture>();
  HostOptions h;
  h.dataDir = dir_.path();
  h.seed = opts_.seed;
  if (opts_.installGame) h.install = InstallGame;
  h.analyticsFile = false;  // tests read the captured events
  h.systemMemoryMB = 4096;  // the same device on every machine, so tests do not follow the host's
  host_ = std::make_unique<Host>(std::move(h));
  // Online, whatever the machine's network: a connectivity gate in a scene must not freeze a test.
  host_->device().SetOnline(true);
  host_->StartWorld();
}

TestWorld::~TestWorld() {
  host_.reset();
  logs_.reset();
  Debug::SetStderr(true);
}

World& TestWorld::world() { return host_->world(); }
ManualClock& TestWorld::clock() { return host_->manualClock(); }
AdSimulator& TestWorld::ads() { return AdSimulator::Get(); }
MemoryAnalyticsSink& TestWorld::analytics() { return Analytics::memory(); }

void TestWorld::StepFrames(int n, float dt) {
  for (int i = 0; i < n; ++i) {
    // The clock moves first, so the frame that follows sees dt as its elapsed time.
    clock().Advance(dt);
    world().Frame();
  }
}

void TestWorld::StepSeconds(float seconds, float dt) {
  // Adding a half rounds to the nearest frame; plain truncation would turn a quotient of 59.99
  // into 59.
  StepFrames(static_cast<int>(seconds / dt + 0.5f), dt);
}

void TestWorld::LoadScene(const std::string& name) {
  SceneManager::LoadScene(name);
  StepFrames(1);
}

void TestWorld::Restart() { host_->Restart(); }

}  // namespace tv::test
