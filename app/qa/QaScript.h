#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tv::qa {

// One word of a script line; text values are written in double quotes.
struct Token {
  std::string text;
  bool quoted = false;
};

enum class CmpOp { Eq, Ne, Lt, Le, Gt, Ge, Near };

struct Comparison {
  CmpOp op = CmpOp::Eq;
  double tolerance = 0.001;  // for Near ("~=" or "~=0.05")
};

// What an `expect` (or an `until`) checks.
struct Condition {
  enum class Kind {
    Pref,
    PrefMissing,
    Cash,
    Field,
    Active,
    Inactive,
    Text,
    Event,
    NoEvent,
    EventCount,
    Param,
    ErrorCount,
    Log,
    NoLog,
    Scene,
    TimeScale,
    FileExists,
    FileMissing,
    Json
  };
  Kind kind = Kind::Scene;
  std::string subject;  // TARGET, KEY, NAME, PATH or TEXT
  std::string detail;   // FIELD, JSON pointer or event parameter
  Comparison cmp;
  Token value;
};

enum class DriveAxis { Gas, Brake, Steer, Handbrake, Boost };
inline constexpr int kDriveAxes = 5;

struct Command {
  enum class Kind {
    Start,
    Scene,
    Wait,
    Frames,
    Until,
    Call,
    Set,
    Tap,
    Press,
    Release,
    DragBy,
    Drive,
    Teleport,
    PrefsSet,
    PrefsDelete,
    PrefsClear,
    Ads,
    Network,
    App,
    ClockAdvance,
    ClockSet,
    Restart,
    Expect,
    Screenshot,
    Echo
  };
  Kind kind = Kind::Echo;
  int line = 0;
  std::string text;  // the line as written, without its comment

  std::string a, b;            // target / operation / field / key / format / setting
  std::optional<Token> value;  // argument or value
  double number = 0;           // seconds, frames, timeout; a drag's x
  double number2 = 0;          // a drag's y
  Condition cond;
  std::array<std::optional<float>, kDriveAxes> drive;
};

struct ParsedScript {
  std::vector<Command> commands;
  // The first line that cannot be parsed (0: none) and why.
  int errorLine = 0;
  std::string error;
};

// Splits a line into words: blanks separate, "..." is one word (\" and \\ inside), and a word
// that starts with # starts a comment (so Class#2 is a word). False with `error` set on a quote
// that is not closed.
bool Tokenize(std::string_view line, std::vector<Token>& out, std::string& error);

// Reads the whole script; stops at the first line it cannot parse.
ParsedScript ParseScript(std::string_view text);

// A path inside the data folder: relative, no "..", no empty text.
bool IsSafeDataPath(const std::string& path);

bool ParseNumber(const std::string& text, double& out);

}  // namespace tv::qa
