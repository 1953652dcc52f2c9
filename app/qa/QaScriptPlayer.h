#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/qa/DriveControls.h"
#include "app/qa/QaScript.h"

namespace tv {
class HeadlessRunner;
class ScopedTempFolder;
}  // namespace tv

namespace tv::qa {

struct QaOptions {
  std::filesystem::path dataDir;  // empty: a fresh temporary folder, removed at the end
  uint32_t seed = 0;
  int fps = 60;
  std::ostream* out = nullptr;    // the PASS / FAIL / ERROR lines and echoes; null: stdout
  bool logToStderr = true;        // the game's log lines
  std::function<void()> install;  // the build list of each world; null: the game's
  // A window hooks its renderer and event handling into the runner here; null headless.
  std::function<void(HeadlessRunner&)> attach;
  // Takes `screenshot FILE`: false with a reason when it could not be written. Null headless,
  // where the command is only a notice.
  std::function<bool(const std::string& file, std::string& why)> screenshot;
  // Checked between commands: true ends the run (the window was closed), as an error.
  std::function<bool()> stopRequested;
};

// Plays a QA script headless on a manual clock, through the same objects, buttons and
// operations a player reaches. The first failed expectation prints
// "FAIL line N: <line>: got <value>" and ends the run (1); a line that cannot be parsed or names
// something the game does not have prints "ERROR line N: <why>" (2); else "PASS <n> expectations"
// (0). The whole script is parsed before anything runs.
class QaScriptPlayer {
 public:
  static constexpr int kPass = 0;
  static constexpr int kFail = 1;
  static constexpr int kError = 2;
  static constexpr size_t kMaxScriptBytes = 4u << 20;

  explicit QaScriptPlayer(QaOptions options = {});
  ~QaScriptPlayer();
  QaScriptPlayer(const QaScriptPlayer&) = delete;
  QaScriptPlayer& operator=(const QaScriptPlayer&) = delete;

  int RunFile(const std::filesystem::path& script);
  int RunText(std::string_view script);

  int expectations() const { return expectations_; }
  // The data folder of the last run (a temporary one is gone once the run has ended).
  const std::filesystem::path& dataFolder() const { return dataFolder_; }
  // Where `drive` goes: a touch panel adds its sink here; the car's inputs are the fallback.
  DriveControls& drive() { return drive_; }

  struct Outcome;  // of one command
  struct Eval;     // of one condition

 private:
  Outcome Exec(const Command& c);
  Eval Evaluate(const Condition& c);
  Outcome Until(const Command& c);
  Outcome Call(const Command& c);
  Outcome Set(const Command& c);
  Outcome Touch(const Command& c);
  Outcome Teleport(const Command& c);
  void Print(const std::string& line);
  bool LogContains(const std::string& text, std::string* first) const;

  QaOptions options_;
  std::unique_ptr<ScopedTempFolder> temp_;
  std::unique_ptr<HeadlessRunner> runner_;
  DriveControls drive_;
  std::vector<std::string> log_;
  std::vector<std::string> errors_;  // error lines since the start, across restarts
  int logSink_ = -1;
  int expectations_ = 0;
  std::filesystem::path dataFolder_;
};

}  // namespace tv::qa
