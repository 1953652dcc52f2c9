/*
 * Turns the text of a QA script into a list of typed commands, without touching the game.
 * ParseScript cuts the text into lines, Tokenize cuts a line into words, and a LineParser checks
 * those words and fills one Command; expect and until share ParseCondition. The first line that
 * fails ends the reading, and its number and reason go back in the result. Ranges and keywords are
 * checked here because the code that plays the commands casts and branches on many of these fields
 * without checking them again.
 */
#include "app/qa/QaScript.h"

#include <fmt/format.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "engine/time/DateTime.h"

namespace tv::qa {
namespace {
using Kind = Command::Kind;
using CKind = Condition::Kind;

// Longest runs a script may ask for in one command; more is a typo, not a test.
constexpr double kMaxSeconds = 24 * 3600.0;
constexpr double kMaxFrames = 10'000'000;

// Reads the words of one line. It keeps only a reference to the token vector, which has to outlive
// it. The methods return false after recording a reason, so they can be chained with && and the
// first problem stops the chain.
struct LineParser {
  const std::vector<Token>& t;
  std::string error;

  bool Fail(std::string why) {
    if (error.empty()) error = std::move(why);
    return false;
  }
  bool Count(size_t from, size_t min, size_t max, const char* usage) {
    // The subtraction is unsigned, so from must not exceed t.size(); callers have already read the
    // word before it. For "wait 5", Count(1, 1, 1) sees n = 2 - 1 = 1 and passes.
    const size_t n = t.size() - from;
    if (n < min || n > max) return Fail(fmt::format("expected: {}", usage));
    return true;
  }
  bool Word(size_t i, std::string& out, const char* what) {
    if (i >= t.size()) return Fail(fmt::format("missing {}", what));
    // Only "" in quotes gives an empty word. It names nothing, so it is refused here, while Value
    // lets it through.
    if (t[i].text.empty()) return Fail(fmt::format("empty {}", what));
    out = t[i].text;
    return true;
  }
  bool Seconds(size_t i, double& out) {
    if (i >= t.size()) return Fail("missing seconds");
    // ParseNumber has already turned away infinities and NaN, so these bounds close the range. 0
    // is allowed: until then makes a single check.
    if (!ParseNumber(t[i].text, out) || out < 0 || out > kMaxSeconds)
      return Fail(fmt::format("'{}' is not a number of seconds (0..{})", t[i].text, kMaxSeconds));
    return true;
  }
  bool Op(size_t i, Comparison& cmp) {
    if (i >= t.size()) return Fail("missing comparison (== != < <= > >= ~=)");
    const std::string& s = t[i].text;
    if (t[i].quoted) return Fail(fmt::format("\"{}\" is not a comparison", s));
    if (s == "==")
      cmp.op = CmpOp::Eq;
    else if (s == "!=")
      cmp.op = CmpOp::Ne;
    else if (s == "<")
      cmp.op = CmpOp::Lt;
    else if (s == "<=")
      cmp.op = CmpOp::Le;
    else if (s == ">")
      cmp.op = CmpOp::Gt;
    else if (s == ">=")
      cmp.op = CmpOp::Ge;
    else if (s.rfind("~=", 0) == 0) {
      // The tolerance is glued to the operator: ~=0.05 gives 0.05, while a bare ~= leaves the
      // default of 0.001. After a blank, the number would count as a word of its own.
      cmp.op = CmpOp::Near;
      if (s.size() > 2) {
        double tol;
        if (!ParseNumber(s.substr(2), tol) || tol < 0)
          return Fail(fmt::format("'{}': the tolerance is not a number", s));
        cmp.tolerance = tol;
      }
    } else {
      return Fail(fmt::format("'{}' is not a comparison (== != < <= > >= ~=)", s));
    }
    return true;
  }
  bool Value(size_t i, Token& out) {
    if (i >= t.size()) return Fail("missing value");
    out = t[i];
    return true;
  }
  bool Numeric(size_t i, Token& out) {
    if (!Value(i, out)) return false;
    double d;
    // d is dropped: the condition keeps the word as written, and this check only makes a wrong
    // number fail while the script is read.
    if (!ParseNumber(out.text, d)) return Fail(fmt::format("'{}' is not a number", out.text));
    return true;
  }

  // The words after `expect` / `until` from index i.
  bool ParseCondition(size_t i, Condition& c) {
    std::string what;
    if (!Word(i, what, "what to check")) return false;
    // From here i points at the first word after the check's name, so each Count below sees only
    // the arguments. For "expect cash >= 100", i is 2 and n is 4 - 2 = 2.
    ++i;
    if (what == "pref") {
      if (!Word(i, c.subject, "preference key")) return false;
      // Only a bare missing is the keyword. A quoted "missing" falls through to the comparison
      // form and fails there, because that form needs three words.
      if (i + 1 < t.size() && t[i + 1].text == "missing" && !t[i + 1].quoted) {
        c.kind = CKind::PrefMissing;
        return Count(i, 2, 2, "expect pref KEY missing");
      }
      c.kind = CKind::Pref;
      return Count(i, 3, 3, "expect pref KEY OP VALUE") && Op(i + 1, c.cmp) &&
             Value(i + 2, c.value);
    }
    if (what == "cash") {
      c.kind = CKind::Cash;
      return Count(i, 2, 2, "expect cash OP N") && Op(i, c.cmp) && Numeric(i + 1, c.value);
    }
    if (what == "field") {
      c.kind = CKind::Field;
      return Count(i, 4, 4, "expect field TARGET FIELD OP VALUE") && Word(i, c.subject, "target") &&
             Word(i + 1, c.detail, "field") && Op(i + 2, c.cmp) && Value(i + 3, c.value);
    }
    if (what == "active" || what == "inactive") {
      c.kind = what == "active" ? CKind::Active : CKind::Inactive;
      return Count(i, 1, 1, "expect active|inactive TARGET") && Word(i, c.subject, "target");
    }
    if (what == "text") {
      c.kind = CKind::Text;
      return Count(i, 3, 3, "expect text TARGET OP \"TEXT\"") && Word(i, c.subject, "target") &&
             Op(i + 1, c.cmp) && Value(i + 2, c.value);
    }
    if (what == "event" || what == "no-event") {
      c.kind = what == "event" ? CKind::Event : CKind::NoEvent;
      return Count(i, 1, 1, "expect event|no-event NAME") && Word(i, c.subject, "event name");
    }
    if (what == "event-count") {
      c.kind = CKind::EventCount;
      return Count(i, 3, 3, "expect event-count NAME OP N") && Word(i, c.subject, "event name") &&
             Op(i + 1, c.cmp) && Numeric(i + 2, c.value);
    }
    if (what == "param") {
      c.kind = CKind::Param;
      return Count(i, 4, 4, "expect param EVENT NAME OP VALUE") &&
             Word(i, c.subject, "event name") && Word(i + 1, c.detail, "parameter name") &&
             Op(i + 2, c.cmp) && Value(i + 3, c.value);
    }
    if (what == "error-count") {
      c.kind = CKind::ErrorCount;
      return Count(i, 2, 2, "expect error-count OP N") && Op(i, c.cmp) && Numeric(i + 1, c.value);
    }
    if (what == "log" || what == "no-log") {
      c.kind = what == "log" ? CKind::Log : CKind::NoLog;
      return Count(i, 1, 1, "expect log|no-log \"TEXT\"") && Word(i, c.subject, "log text");
    }
    if (what == "scene") {
      c.kind = CKind::Scene;
      return Count(i, 1, 1, "expect scene NAME") && Word(i, c.subject, "scene name");
    }
    if (what == "timescale") {
      c.kind = CKind::TimeScale;
      return Count(i, 2, 2, "expect timescale OP F") && Op(i, c.cmp) && Numeric(i + 1, c.value);
    }
    if (what == "file") {
      if (!Count(i, 2, 2, "expect file PATH exists|missing") || !Word(i, c.subject, "path"))
        return false;
      if (!IsSafeDataPath(c.subject))
        return Fail(fmt::format("'{}' is not a path inside the data folder", c.subject));
      const std::string& s = t[i + 1].text;
      if (s == "exists")
        c.kind = CKind::FileExists;
      else if (s == "missing")
        c.kind = CKind::FileMissing;
      else
        return Fail(fmt::format("'{}': expected exists or missing", s));
      return true;
    }
    if (what == "json") {
      c.kind = CKind::Json;
      if (!Count(i, 4, 4, "expect json PATH POINTER OP VALUE") || !Word(i, c.subject, "path"))
        return false;
      if (!IsSafeDataPath(c.subject))
        return Fail(fmt::format("'{}' is not a path inside the data folder", c.subject));
      // Read straight from the token, not through Word, because an empty pointer is allowed and
      // stands for the whole document. Otherwise the leading / is required: the player's walk
      // skips the first character of each step without looking at it.
      c.detail = t[i + 1].text;
      if (!c.detail.empty() && c.detail[0] != '/')
        return Fail(fmt::format("'{}' is not a JSON pointer (it starts with /)", c.detail));
      // In a JSON pointer ~0 stands for ~ and ~1 for /, since a bare / separates steps. So /a~1b
      // is accepted, while /a~ and /a~2 are refused.
      for (size_t k = 0; k < c.detail.size(); ++k)
        if (c.detail[k] == '~' &&
            (k + 1 >= c.detail.size() || (c.detail[k + 1] != '0' && c.detail[k + 1] != '1')))
          return Fail(fmt::format("'{}': ~ must be followed by 0 or 1", c.detail));
      return Op(i + 2, c.cmp) && Value(i + 3, c.value);
    }
    return Fail(fmt::format("unknown expectation '{}'", what));
  }

  // Axes that the line does not name stay without a value, which keeps them apart from an axis set
  // to 0. If a name comes twice, the later value replaces the earlier one.
  bool ParseDrive(Command& c) {
    // The order must match DriveAxis, because the index found here is used as the axis number:
    // steer is at 2, like DriveAxis::Steer.
    static const char* names[kDriveAxes] = {"gas", "brake", "steer", "handbrake", "boost"};
    for (size_t i = 1; i < t.size(); ++i) {
      const std::string& w = t[i].text;
      const size_t eq = w.find('=');
      if (eq == std::string::npos) return Fail(fmt::format("'{}': expected NAME=VALUE", w));
      const std::string key = w.substr(0, eq);
      int axis = -1;
      for (int k = 0; k < kDriveAxes; ++k)
        if (key == names[k]) axis = k;
      if (axis < 0)
        return Fail(
            fmt::format("'{}': unknown drive input (gas brake steer handbrake boost)", key));
      double v;
      if (!ParseNumber(w.substr(eq + 1), v)) return Fail(fmt::format("'{}' is not a number", w));
      // Steering goes both ways and the other axes start at 0, so steer=-0.5 passes and gas=-0.5
      // is refused.
      const double lo = axis == static_cast<int>(DriveAxis::Steer) ? -1.0 : 0.0;
      if (v < lo || v > 1.0) return Fail(fmt::format("'{}': {} goes from {} to 1", w, key, lo));
      c.drive[static_cast<size_t>(axis)] = static_cast<float>(v);
    }
    return true;
  }

  // Chooses the command by its first word and fills the fields it uses. The line must have at
  // least one token, which ParseScript ensures by skipping blank lines and comments. Whether a
  // target exists is left to the player, since that depends on the running game.
  bool Parse(Command& c) {
    const std::string& cmd = t[0].text;
    if (t[0].quoted) return Fail("a line starts with a command, not a text");
    if (cmd == "start") {
      c.kind = Kind::Start;
      return Count(1, 0, 0, "start");
    }
    if (cmd == "restart") {
      c.kind = Kind::Restart;
      return Count(1, 0, 0, "restart");
    }
    if (cmd == "scene") {
      c.kind = Kind::Scene;
      return Count(1, 1, 1, "scene NAME") && Word(1, c.a, "scene name");
    }
    if (cmd == "wait") {
      c.kind = Kind::Wait;
      return Count(1, 1, 1, "wait SECONDS") && Seconds(1, c.number);
    }
    if (cmd == "frames") {
      c.kind = Kind::Frames;
      if (!Count(1, 1, 1, "frames N")) return false;
      if (!ParseNumber(t[1].text, c.number) || c.number < 0 || c.number > kMaxFrames ||
          c.number != std::floor(c.number))
        return Fail(fmt::format("'{}' is not a number of frames", t[1].text));
      return true;
    }
    if (cmd == "until") {
      c.kind = Kind::Until;
      c.number = 30;
      size_t end = t.size();
      // The timeout pair is taken off the end first, so the condition never sees it. In "until
      // scene Main timeout 5" the size is 5 and t[3] is timeout, so number becomes 5 and the
      // condition is left with "scene Main". Asking for 3 words keeps end - 2 from reaching the
      // command word.
      if (end >= 3 && t[end - 2].text == "timeout" && !t[end - 2].quoted) {
        if (!Seconds(end - 1, c.number)) return false;
        end -= 2;
      }
      std::vector<Token> cond(t.begin() + 1, t.begin() + static_cast<long>(end));
      // sub refers to cond, so cond has to stay alive until the parse is done. Its error is handed
      // up because ParseScript reads only the outer parser's.
      LineParser sub{cond, {}};
      if (!sub.ParseCondition(0, c.cond)) return Fail(sub.error);
      return true;
    }
    if (cmd == "expect") {
      c.kind = Kind::Expect;
      return ParseCondition(1, c.cond);
    }
    if (cmd == "call") {
      c.kind = Kind::Call;
      if (!Count(1, 2, 3, "call TARGET OPERATION [ARG]")) return false;
      if (!Word(1, c.a, "target") || !Word(2, c.b, "operation")) return false;
      // Without an argument value stays empty, and the player tells that apart from an empty text
      // given as "".
      if (t.size() == 4) c.value = t[3];
      return true;
    }
    if (cmd == "set") {
      c.kind = Kind::Set;
      Token v;
      if (!Count(1, 3, 3, "set TARGET FIELD VALUE") || !Word(1, c.a, "target") ||
          !Word(2, c.b, "field") || !Value(3, v))
        return false;
      c.value = v;
      return true;
    }
    if (cmd == "tap" || cmd == "press" || cmd == "release") {
      c.kind = cmd == "tap" ? Kind::Tap : cmd == "press" ? Kind::Press : Kind::Release;
      return Count(1, 1, 1, "tap|press|release TARGET") && Word(1, c.a, "target");
    }
    if (cmd == "drag") {
      c.kind = Kind::DragBy;
      if (!Count(1, 3, 3, "drag TARGET DX DY") || !Word(1, c.a, "target")) return false;
      if (!ParseNumber(t[2].text, c.number) || !ParseNumber(t[3].text, c.number2))
        return Fail("expected: drag TARGET DX DY (numbers)");
      return true;
    }
    if (cmd == "drive") {
      c.kind = Kind::Drive;
      return ParseDrive(c);
    }
    if (cmd == "teleport") {
      c.kind = Kind::Teleport;
      if (!Count(1, 3, 3, "teleport TARGET to TARGET")) return false;
      if (t[2].text != "to") return Fail("expected: teleport TARGET to TARGET");
      return Word(1, c.a, "target") && Word(3, c.b, "target");
    }
    if (cmd == "prefs") {
      std::string sub;
      if (!Word(1, sub, "prefs set|delete|clear")) return false;
      if (sub == "set") {
        c.kind = Kind::PrefsSet;
        Token v;
        if (!Count(2, 3, 3, "prefs set KEY int|float|string VALUE") || !Word(2, c.a, "key") ||
            !Word(3, c.b, "type") || !Value(4, v))
          return false;
        c.value = v;
        double d;
        if (c.b == "int") {
          // The bounds keep the player's cast to int defined. They are symmetric: 2147483647
          // passes, -2147483648 does not, and 1.5 fails the floor test.
          if (!ParseNumber(v.text, d) || d != std::floor(d) || std::fabs(d) > 2147483647.0)
            return Fail(fmt::format("'{}' is not an int", v.text));
        } else if (c.b == "float") {
          if (!ParseNumber(v.text, d)) return Fail(fmt::format("'{}' is not a float", v.text));
        } else if (c.b != "string") {
          return Fail(fmt::format("'{}': expected int, float or string", c.b));
        }
        return true;
      }
      if (sub == "delete") {
        c.kind = Kind::PrefsDelete;
        return Count(2, 1, 1, "prefs delete KEY") && Word(2, c.a, "key");
      }
      if (sub == "clear") {
        c.kind = Kind::PrefsClear;
        return Count(2, 0, 0, "prefs clear");
      }
      return Fail(fmt::format("'prefs {}': expected set, delete or clear", sub));
    }
    if (cmd == "ads") {
      c.kind = Kind::Ads;
      if (!Count(1, 2, 3, "ads FORMAT|unit-fails|network|revenue|load-latency ...") ||
          !Word(1, c.a, "ad format") || !Word(2, c.b, "setting"))
        return false;
      if (c.a == "unit-fails") {
        // A unit id that fails its next N loads (-1: every load) before it fills.
        double n;
        if (!Count(1, 3, 3, "ads unit-fails UNITID N")) return false;
        if (!ParseNumber(t[3].text, n) || n != std::floor(n) || n < -1 || n > 1e6)
          return Fail(fmt::format("'{}' is not a number of failures (-1, 0, 1, ...)", t[3].text));
        c.number = n;
        return true;
      }
      if (!Count(1, 2, 2, "ads FORMAT SETTING")) return false;
      if (c.a == "network") return true;
      if (c.a == "revenue" || c.a == "load-latency") {
        if (!ParseNumber(c.b, c.number) || c.number < 0 ||
            (c.a == "load-latency" && c.number > kMaxSeconds))
          return Fail(fmt::format("'ads {} {}': expected a number of {} (0 or more)", c.a, c.b,
                                  c.a == "revenue" ? "US dollars" : "seconds"));
        return true;
      }
      // The player takes the last alternative of a format without testing for it. A setting added
      // here needs a branch there too, or it would count as unavailable for rewarded and
      // interstitial and as no fill for banner and second-network.
      const bool ok = (c.a == "rewarded" && (c.b == "complete" || c.b == "close" || c.b == "fail" ||
                                             c.b == "unavailable")) ||
                      (c.a == "interstitial" && (c.b == "available" || c.b == "unavailable")) ||
                      (c.a == "banner" && (c.b == "fill" || c.b == "nofill")) ||
                      (c.a == "second-network" && (c.b == "fill" || c.b == "nofill"));
      if (!ok)
        return Fail(
            fmt::format("'ads {} {}': expected rewarded complete|close|fail|unavailable, "
                        "interstitial available|unavailable, banner|second-network fill|nofill, "
                        "unit-fails UNITID N, network NAME, revenue USD or load-latency S",
                        c.a, c.b));
      return true;
    }
    if (cmd == "network") {
      c.kind = Kind::Network;
      if (!Count(1, 1, 1, "network online|offline") || !Word(1, c.a, "online|offline"))
        return false;
      if (c.a != "online" && c.a != "offline")
        return Fail(fmt::format("'{}': expected online or offline", c.a));
      return true;
    }
    if (cmd == "app") {
      // The player leaves the game for the home screen and comes back.
      c.kind = Kind::App;
      if (!Count(1, 1, 1, "app pause|resume") || !Word(1, c.a, "pause|resume")) return false;
      if (c.a != "pause" && c.a != "resume")
        return Fail(fmt::format("'{}': expected pause or resume", c.a));
      return true;
    }
    if (cmd == "clock") {
      if (!Count(1, 1, 2, "clock +SECONDS | clock set \"YYYY-MM-DD HH:MM:SS\"")) return false;
      if (t[1].text == "set") {
        c.kind = Kind::ClockSet;
        if (!Count(1, 2, 2, "clock set \"YYYY-MM-DD HH:MM:SS\"") || !Word(2, c.a, "date-time"))
          return false;
        DateTime when;
        if (!DateTime::TryParse(c.a, when))
          return Fail(fmt::format("'{}' is not a date-time YYYY-MM-DD HH:MM:SS", c.a));
        return true;
      }
      c.kind = Kind::ClockAdvance;
      const std::string& s = t[1].text;
      // One sign only: "+-5" is a typo, not a step back.
      if (t.size() != 2 || s.size() < 2 || (s[0] != '+' && s[0] != '-') || s[1] == '+' ||
          s[1] == '-' || !ParseNumber(s.substr(1), c.number) || c.number > 1e9)
        return Fail(fmt::format("'{}': expected +SECONDS or -SECONDS", s));
      // The sign was cut off before the conversion, so the number is 0 or more up to here and the
      // one upper bound limits both directions. For -90, 90 is read and then negated.
      if (s[0] == '-') c.number = -c.number;
      return true;
    }
    if (cmd == "screenshot") {
      c.kind = Kind::Screenshot;
      return Count(1, 1, 1, "screenshot FILE") && Word(1, c.a, "file");
    }
    if (cmd == "echo") {
      c.kind = Kind::Echo;
      if (!Count(1, 1, 1, "echo \"TEXT\"")) return false;
      // Taken directly, because echo "" may print an empty line and Word would refuse it.
      c.a = t[1].text;
      return true;
    }
    return Fail(fmt::format("unknown command '{}'", cmd));
  }
};

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r'))
    s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

// The line up to its comment, for messages.
std::string_view WithoutComment(std::string_view line) {
  // Has to agree with Tokenize on where a comment starts: outside quotes and at the start of a
  // word. In "tap Class#2 # go" the first # follows a letter and stays, while the second follows a
  // blank and cuts the line.
  bool inQuote = false;
  for (size_t i = 0; i < line.size(); ++i) {
    const char ch = line[i];
    if (inQuote) {
      if (ch == '\\')
        ++i;
      else if (ch == '"')
        inQuote = false;
    } else if (ch == '"') {
      inQuote = true;
    } else if (ch == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t')) {
      return line.substr(0, i);
    }
  }
  return line;
}
}  // namespace

// The whole text has to be one finite number: 5s is refused because strtod stops before the s. out
// may be written even when the result is false, so callers must look at the result first.
bool ParseNumber(const std::string& text, double& out) {
  if (text.empty() || text.size() > 64) return false;
  const char c0 = text[0];
  // strtod itself skips leading blanks and accepts words such as inf and nan, so the first
  // character is checked here. -inf gets past this line and is caught by isfinite.
  if (!(c0 == '-' || c0 == '+' || c0 == '.' || (c0 >= '0' && c0 <= '9'))) return false;
  char* end = nullptr;
  // strtod reports a range error through errno but does not clear it on success, so an old value
  // would make a good number fail.
  errno = 0;
  out = std::strtod(text.c_str(), &end);
  return end == text.c_str() + text.size() && errno == 0 && std::isfinite(out);
}

bool Tokenize(std::string_view line, std::vector<Token>& out, std::string& error) {
  out.clear();
  size_t i = 0;
  while (i < line.size()) {
    const char ch = line[i];
    if (ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n') {
      ++i;
      continue;
    }
    if (ch == '#') return true;  // a word that starts with # starts a comment
    Token tok;
    if (ch == '"') {
      tok.quoted = true;
      ++i;
      bool closed = false;
      while (i < line.size()) {
        const char q = line[i++];
        if (q == '"') {
          closed = true;
          break;
        }
        // \n and \t become a newline and a tab. Before any other character the backslash is just
        // dropped, so \" gives a quote.
        if (q == '\\' && i < line.size()) {
          const char e = line[i++];
          tok.text.push_back(e == 'n' ? '\n' : e == 't' ? '\t' : e);
        } else {
          tok.text.push_back(q);
        }
      }
      if (!closed) {
        error = "a text in quotes is not closed";
        return false;
      }
      // Without this, "a"b would become two words with no blank between them.
      if (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
        error = "a text in quotes runs into the next word";
        return false;
      }
    } else {
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
        if (line[i] == '"') {
          error = "a quote inside a word";
          return false;
        }
        tok.text.push_back(line[i++]);
      }
    }
    out.push_back(std::move(tok));
  }
  return true;
}

// Lines are numbered from 1, so errorLine 0 can mean that there was no error. On failure the
// commands read so far stay in the result, so callers have to look at errorLine before using them.
ParsedScript ParseScript(std::string_view text) {
  ParsedScript result;
  int number = 0;
  size_t pos = 0;
  // On the last line no newline is found, so nl becomes text.size() and a break ends the loop. An
  // empty text takes one pass and gives no commands and no error.
  while (pos <= text.size()) {
    size_t nl = text.find('\n', pos);
    if (nl == std::string_view::npos) nl = text.size();
    const std::string_view line = text.substr(pos, nl - pos);
    pos = nl + 1;
    ++number;
    std::vector<Token> tokens;
    std::string error;
    if (!Tokenize(line, tokens, error)) {
      result.errorLine = number;
      result.error = error;
      return result;
    }
    if (tokens.empty()) {
      if (nl == text.size()) break;
      continue;
    }
    Command c;
    c.line = number;
    c.text = std::string(Trim(WithoutComment(line)));
    LineParser p{tokens, {}};
    if (!p.Parse(c)) {
      result.errorLine = number;
      result.error = p.error;
      return result;
    }
    result.commands.push_back(std::move(c));
    if (nl == text.size()) break;
  }
  return result;
}

bool IsSafeDataPath(const std::string& path) {
  if (path.empty() || path.size() > 1024) return false;
  if (path[0] == '/' || path[0] == '\\' || path[0] == '~') return false;
  for (char ch : path)
    if (static_cast<unsigned char>(ch) < 0x20 || ch == '\\') return false;
  // Compares whole path parts, not substrings: saves/../x contains the part .. and is refused,
  // while a..b.json is one part and passes.
  for (const auto& part : std::filesystem::path(path))
    if (part == ".." || part == ".") return false;
  return true;
}

}  // namespace tv::qa
