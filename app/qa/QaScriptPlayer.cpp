/*
 * Plays a parsed script against a HeadlessRunner, one command after another, and reports the first
 * failure or error, or a pass. RunText reads the whole script, sets up the data folder, log sink
 * and runner, and then hands each command to Exec, which passes the larger ones to methods of
 * their own. Both expect and until judge their condition through Evaluate, once or after each
 * frame. The sink fills log_ and errors_ while the game runs, and conditions read them back. The
 * teardown order matters, because the sink and the folder serve the runner to its end.
 */
#include "app/qa/QaScriptPlayer.h"

#include <fmt/format.h>

#include <climits>
#include <cmath>
#include <fstream>
#include <iostream>
#include <sstream>
#include <variant>

#include "app/HeadlessRunner.h"
#include "app/qa/QaTargets.h"
#include "app/qa/QaValues.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflector.h"
#include "engine/core/World.h"
#include "engine/io/Application.h"
#include "engine/io/DataFolder.h"
#include "engine/io/Debug.h"
#include "engine/io/FileUtil.h"
#include "engine/io/Json.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/io/SaveWriter.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/DateTime.h"
#include "engine/time/Time.h"
#include "engine/ui/UIInput.h"
#include "platform/ads/AdSimulator.h"
#include "platform/analytics/Analytics.h"
#include "platform/device/OsBridge.h"

namespace tv::qa {
namespace fs = std::filesystem;
using CKind = Condition::Kind;
using Kind = Command::Kind;

// The result of one command. Fail means that the game did not do what the script asked, Error that
// the script itself cannot be carried out, such as an unknown scene; RunText turns them into kFail
// and kError.
struct QaScriptPlayer::Outcome {
  enum State { Ok, Fail, Error } state = Ok;
  std::string text;  // what was got (Fail) or why (Error)
  static Outcome Good() { return {}; }
  static Outcome Failed(std::string got) { return {Fail, std::move(got)}; }
  static Outcome Wrong(std::string why) { return {Error, std::move(why)}; }
};

// The result of one look at a condition. got holds the value found, or the reason when state is
// Error, and ends up in the report line.
struct QaScriptPlayer::Eval {
  enum State { Holds, Fails, Error } state = Fails;
  std::string got;
};

namespace {
using Outcome = QaScriptPlayer::Outcome;

// Only the bare words mean no object; a quoted "null" is looked up as a target with that name.
bool IsNullWord(const Token& t) { return !t.quoted && (t.text == "null" || t.text == "none"); }

// A script word as a value of the wanted kind; object values are targets.
bool ScriptValue(const Token& t, ValueKind want, Value& out, LookupProblem& p) {
  // A false result has two meanings. If p holds a problem, the target was not found; if p is still
  // ok, the text does not convert to the wanted kind. Callers test p.ok() to choose the message.
  if (want == ValueKind::Object) {
    if (IsNullWord(t)) {
      out = ObjectRef{};
      return true;
    }
    Object* o = FindTarget(t.text, p);
    if (!o) return false;
    out = ObjectRef(o);
    return true;
  }
  if (want == ValueKind::None) {
    out = Value{};
    return true;
  }
  return ConvertValue(Value(t.text), want, out);
}

// A JSON pointer walked without exceptions; null when a step is missing.
const nlohmann::ordered_json* Pointer(const nlohmann::ordered_json& root, const std::string& ptr) {
  // Each step starts at a / and runs to the next one. For /a~1b/0 the first pass has pos 0 and
  // next 5 and builds the key a/b, and the second builds 0. An empty pointer returns the root. The
  // result points into root, so root has to outlive it.
  const nlohmann::ordered_json* j = &root;
  size_t pos = 0;
  while (pos < ptr.size()) {
    size_t next = ptr.find('/', pos + 1);
    if (next == std::string::npos) next = ptr.size();
    std::string key;
    for (size_t i = pos + 1; i < next; ++i) {
      if (ptr[i] == '~' && i + 1 < next) {
        key.push_back(ptr[i + 1] == '1' ? '/' : '~');
        ++i;
      } else {
        key.push_back(ptr[i]);
      }
    }
    pos = next;
    if (j->is_object()) {
      auto it = j->find(key);
      if (it == j->end()) return nullptr;
      j = &*it;
    } else if (j->is_array()) {
      // At most 9 digits, so stoul can neither overflow nor, after the digit check below, throw.
      // An index such as 01 is refused, as JSON pointers allow no leading zero.
      if (key.empty() || key.size() > 9 || (key.size() > 1 && key[0] == '0')) return nullptr;
      for (char c : key)
        if (c < '0' || c > '9') return nullptr;
      const size_t idx = std::stoul(key);
      if (idx >= j->size()) return nullptr;
      j = &(*j)[idx];
    } else {
      return nullptr;
    }
  }
  return j;
}

const char* TapWhy(UIInput::TapResult r) { return UIInput::Describe(r); }
}  // namespace

QaScriptPlayer::QaScriptPlayer(QaOptions options) : options_(std::move(options)) {
  if (options_.fps < 1) options_.fps = 60;
}

QaScriptPlayer::~QaScriptPlayer() {
  // The runner goes first, so that what it logs while closing still finds the sink. The sink
  // captures this, so it has to be removed before the object is gone. After a finished RunText
  // both are already released.
  runner_.reset();
  if (logSink_ >= 0) Debug::RemoveSink(logSink_);
}

void QaScriptPlayer::Print(const std::string& line) {
  std::ostream& out = options_.out ? *options_.out : std::cout;
  out << line << '\n';
  // Flushed line by line, so the output so far can be seen while a long script runs and is kept if
  // the process dies.
  out.flush();
}

int QaScriptPlayer::RunFile(const fs::path& script) {
  // A script is a short text file; a folder, a FIFO or a device is refused, never waited on.
  FileRead read = ReadRegularFile(script, kMaxScriptBytes);
  if (!read.ok()) {
    Print(
        fmt::format("ERROR line 0: cannot read the script {}: {}", script.string(),
                    read.status == ReadStatus::Missing ? std::string("no such file") : read.error));
    return kError;
  }
  return RunText(read.data);
}

int QaScriptPlayer::RunText(std::string_view script) {
  // The whole script is read before anything starts, so a typo in its last line is reported
  // without running a single frame.
  const ParsedScript parsed = ParseScript(script);
  if (parsed.errorLine) {
    Print(fmt::format("ERROR line {}: {}", parsed.errorLine, parsed.error));
    return kError;
  }

  fs::path dir = options_.dataDir;
  if (dir.empty()) {
    temp_ = std::make_unique<ScopedTempFolder>();
    dir = temp_->path();
    if (dir.empty()) {
      Print("ERROR line 0: no temporary data folder");
      return kError;
    }
  }
  dataFolder_ = dir;
  Debug::SetStderr(options_.logToStderr);
  log_.clear();
  errors_.clear();
  // Added before the runner is built, so the lines logged during startup are caught too. Error
  // lines go into both lists: log conditions search log_, and error-count uses errors_.
  if (logSink_ < 0)
    logSink_ = Debug::AddSink([this](LogLevel level, std::string_view line) {
      log_.emplace_back(line);
      if (level == LogLevel::Error) errors_.emplace_back(line);
    });

  // The outside world (ad answers, analytics, OS bridge records) starts the same for every script:
  // the runner's host resets it.
  expectations_ = 0;
  drive_.Reset();
  runner_ = std::make_unique<HeadlessRunner>(options_.fps, options_.seed, options_.install, dir);
  runner_->device().SetOnline(true);
  runner_->SetBeforeFrame([this] { drive_.BeforeFrame(); });
  if (options_.attach) options_.attach(*runner_);
  // Comes last, so the network state, the drive hook and whatever attach sets up are in place
  // before the world starts.
  runner_->StartWorld();

  int code = kPass;
  for (const Command& c : parsed.commands) {
    // Asked only between commands, so a long wait or until runs to its end before the stop is
    // noticed.
    if (options_.stopRequested && options_.stopRequested()) {
      Print(fmt::format("ERROR line {}: the window was closed", c.line));
      code = kError;
      break;
    }
    const Outcome o = Exec(c);
    if (o.state == Outcome::Fail) {
      Print(fmt::format("FAIL line {}: {}: got {}", c.line, c.text, o.text));
      code = kFail;
      break;
    }
    if (o.state == Outcome::Error) {
      Print(fmt::format("ERROR line {}: {}", c.line, o.text));
      code = kError;
      break;
    }
  }
  if (code == kPass) Print(fmt::format("PASS {} expectations", expectations_));

  // The runner is destroyed while its sink and data folder still exist, and a temporary folder
  // goes last. Setting logSink_ to -1 lets the next RunText add a new sink, and keeps the
  // destructor from removing this one twice.
  runner_.reset();
  Debug::RemoveSink(logSink_);
  logSink_ = -1;
  Debug::SetStderr(true);
  temp_.reset();
  return code;
}

bool QaScriptPlayer::LogContains(const std::string& text, std::string* first) const {
  for (const auto& l : log_)
    if (l.find(text) != std::string::npos) {
      if (first) *first = l;
      return true;
    }
  return false;
}

QaScriptPlayer::Outcome QaScriptPlayer::Exec(const Command& c) {
  HeadlessRunner& r = *runner_;
  switch (c.kind) {
    case Kind::Start:
      if (!r.Start()) return Outcome::Failed("the first scene did not load");
      return Outcome::Good();
    case Kind::Scene:
      // A scene that is not in the build is a mistake in the script, so it gives an Error; a known
      // scene that does not load is a Fail.
      if (SceneManager::BuildIndexOf(c.a) < 0) {
        r.LoadScene(c.a);  // the engine's own line for it
        return Outcome::Wrong(fmt::format("unknown scene {}", c.a));
      }
      if (!r.LoadScene(c.a)) return Outcome::Failed(fmt::format("scene {} did not load", c.a));
      return Outcome::Good();
    case Kind::Wait:
      // Rounded to the nearest frame. At 60 fps, wait 0.5 runs 30 frames, 0.01 gives 0.6 and runs
      // 1, and 0.005 gives 0.3 and runs none.
      r.RunFrames(std::lround(c.number * r.fps()));
      return Outcome::Good();
    case Kind::Frames:
      r.RunFrames(static_cast<long>(c.number));
      return Outcome::Good();
    case Kind::Until:
      return Until(c);
    case Kind::Call:
      return Call(c);
    case Kind::Set:
      return Set(c);
    case Kind::Tap:
    case Kind::Press:
    case Kind::Release:
    case Kind::DragBy:
      return Touch(c);
    case Kind::Drive:
      if (!DirectCarInputs::CarPresent()) return Outcome::Failed("no car to drive");
      drive_.Hold(c.drive);
      return Outcome::Good();
    case Kind::Teleport:
      return Teleport(c);
    case Kind::PrefsSet: {
      double d = 0;
      if (c.b == "int") {
        // The result needs no check, since the parser has accepted this text as a whole number in
        // range; the same goes for float below.
        ParseNumber(c.value->text, d);
        PlayerPrefs::SetInt(c.a, static_cast<int>(d));
      } else if (c.b == "float") {
        ParseNumber(c.value->text, d);
        PlayerPrefs::SetFloat(c.a, static_cast<float>(d));
      } else {
        PlayerPrefs::SetString(c.a, c.value->text);
      }
      return Outcome::Good();
    }
    case Kind::PrefsDelete:
      PlayerPrefs::DeleteKey(c.a);
      return Outcome::Good();
    case Kind::PrefsClear:
      PlayerPrefs::DeleteAll();
      return Outcome::Good();
    case Kind::Ads: {
      auto& s = AdSimulator::Get().settings;
      // The last branches test nothing: whatever is left is Unavailable here, and load-latency at
      // the end of the chain. This relies on the parser having refused other words.
      if (c.a == "rewarded")
        s.rewarded = c.b == "complete" ? RewardedOutcome::Complete
                     : c.b == "close"  ? RewardedOutcome::Close
                     : c.b == "fail"   ? RewardedOutcome::Fail
                                       : RewardedOutcome::Unavailable;
      else if (c.a == "interstitial")
        s.interstitialAvailable = c.b == "available";
      else if (c.a == "banner")
        s.bannerFill = c.b == "fill";
      else if (c.a == "second-network")
        s.secondNetworkFill = c.b == "fill";
      else if (c.a == "unit-fails")
        s.unitFailures[c.b] = static_cast<int>(c.number);
      else if (c.a == "network")
        s.networkName = c.b;
      else if (c.a == "revenue")
        s.revenue = c.number;
      else
        s.loadLatency = static_cast<float>(c.number);
      return Outcome::Good();
    }
    case Kind::Network:
      r.device().SetOnline(c.a == "online");
      return Outcome::Good();
    case Kind::App:
      Application::NotifyPause(c.a == "pause");
      return Outcome::Good();
    case Kind::ClockAdvance:
      r.clock().AdvanceWall(c.number);
      return Outcome::Good();
    case Kind::ClockSet: {
      DateTime t;
      DateTime::TryParse(c.a, t);  // checked when the script was read
      r.clock().SetWallTicks(t.ticks);
      return Outcome::Good();
    }
    case Kind::Restart:
      // Lets go of the held drive inputs first, so they do not steer the restarted game.
      drive_.Reset();
      if (!r.Restart()) return Outcome::Failed("the first scene did not load after the restart");
      return Outcome::Good();
    case Kind::Expect: {
      ++expectations_;
      const Eval e = Evaluate(c.cond);
      if (e.state == Eval::Error) return Outcome::Wrong(e.got);
      if (e.state == Eval::Fails) return Outcome::Failed(e.got);
      return Outcome::Good();
    }
    case Kind::Screenshot: {
      // Not a failure, so the same script can run with or without a window.
      if (!options_.screenshot) {
        Print(fmt::format("screenshot {}: no window in a headless run, nothing taken", c.a));
        return Outcome::Good();
      }
      std::string why;
      if (!options_.screenshot(c.a, why))
        return Outcome::Failed(fmt::format("no screenshot {}: {}", c.a, why));
      Print(fmt::format("screenshot {}", c.a));
      return Outcome::Good();
    }
    case Kind::Echo:
      Print(c.a);
      return Outcome::Good();
  }
  return Outcome::Good();
}

QaScriptPlayer::Outcome QaScriptPlayer::Until(const Command& c) {
  ++expectations_;
  HeadlessRunner& r = *runner_;
  const long limit = std::lround(c.number * r.fps());
  // Checks before the first frame and again after each one, so a condition that already holds
  // costs no frame. A timeout of 30 at 60 fps gives a limit of 1800 frames and up to 1801 checks;
  // a timeout of 0 gives one. An Error ends the wait at once, while Fails lets the next frame run.
  for (long frame = 0;; ++frame) {
    const Eval e = Evaluate(c.cond);
    if (e.state == Eval::Holds) return Outcome::Good();
    if (e.state == Eval::Error) return Outcome::Wrong(e.got);
    if (frame >= limit) return Outcome::Failed(e.got);
    r.Frame();
  }
}

QaScriptPlayer::Outcome QaScriptPlayer::Call(const Command& c) {
  // Here and in the methods below, the lookup fills either error, for a script mistake, or
  // missing, for an object that is not there now; the first gives Wrong, the second Failed. The
  // pointers are used at once, with no frame run in between that could destroy the object.
  LookupProblem p;
  Object* target = FindTarget(c.a, p);
  if (!target) return p.error.empty() ? Outcome::Failed(p.missing) : Outcome::Wrong(p.error);
  const OpSpot spot = FindOperation(target, c.b, p);
  if (!spot.op) return Outcome::Wrong(p.error);
  Value arg;
  if (spot.op->arg == ValueKind::None) {
    if (c.value) return Outcome::Wrong(fmt::format("{} takes no argument", c.b));
  } else {
    if (!c.value) return Outcome::Wrong(fmt::format("{} takes a {}", c.b, KindName(spot.op->arg)));
    Value raw;
    if (!ScriptValue(*c.value, spot.op->arg, raw, p)) {
      if (!p.ok()) return p.error.empty() ? Outcome::Failed(p.missing) : Outcome::Wrong(p.error);
      return Outcome::Wrong(
          fmt::format("{} takes a {}, not '{}'", c.b, KindName(spot.op->arg), c.value->text));
    }
    // ScriptValue only finds some object or converts the text; this step also holds the value to
    // the class that the operation declares.
    if (!detail::ConvertArg(raw, spot.op->arg, spot.op->argClass, arg))
      return Outcome::Wrong(fmt::format("{} takes a {}, not {}", c.b,
                                        spot.op->argClass ? spot.op->argClass->name() : "object",
                                        c.value->text));
  }
  // The return value is dropped; to check one, a script needs an expect on the state it changed.
  spot.op->call(spot.owner, arg);
  return Outcome::Good();
}

QaScriptPlayer::Outcome QaScriptPlayer::Set(const Command& c) {
  LookupProblem p;
  Object* target = FindTarget(c.a, p);
  if (!target) return p.error.empty() ? Outcome::Failed(p.missing) : Outcome::Wrong(p.error);
  const FieldSpot spot = FindFieldPath(target, c.b, p);
  if (!spot.field) return p.error.empty() ? Outcome::Failed(p.missing) : Outcome::Wrong(p.error);
  Value v;
  if (!ScriptValue(*c.value, spot.field->kind, v, p)) {
    if (!p.ok()) return p.error.empty() ? Outcome::Failed(p.missing) : Outcome::Wrong(p.error);
    return Outcome::Wrong(
        fmt::format("{} is a {}, not '{}'", c.b, KindName(spot.field->kind), c.value->text));
  }
  if (!spot.field->set(spot.owner, v))
    return Outcome::Wrong(fmt::format("{} cannot be set to '{}' (read-only or of another class)",
                                      c.b, c.value->text));
  return Outcome::Good();
}

QaScriptPlayer::Outcome QaScriptPlayer::Touch(const Command& c) {
  LookupProblem p;
  Object* target = FindTarget(c.a, p);
  if (!target) return p.error.empty() ? Outcome::Failed(p.missing) : Outcome::Wrong(p.error);
  // The target may be something other than a game object, so the input goes to the game object
  // that OwnerObject gives for it.
  GameObject* go = OwnerObject(target);
  if (c.kind == Kind::Tap) {
    const UIInput::TapResult res = UIInput::Tap(go);
    if (res != UIInput::TapResult::Clicked) return Outcome::Failed(TapWhy(res));
    return Outcome::Good();
  }
  // Press and release are separate commands, so a script can run frames between them and hold the
  // object down.
  if (c.kind == Kind::Press) {
    if (!UIInput::PressObject(go)) return Outcome::Failed("not touchable");
    return Outcome::Good();
  }
  if (c.kind == Kind::DragBy) {
    const Vector2 by{static_cast<float>(c.number), static_cast<float>(c.number2)};
    if (!UIInput::Drag(go, by)) return Outcome::Failed("nothing on it takes a drag");
    return Outcome::Good();
  }
  UIInput::Release(go);
  return Outcome::Good();
}

QaScriptPlayer::Outcome QaScriptPlayer::Teleport(const Command& c) {
  LookupProblem p;
  Object* a = FindTarget(c.a, p);
  if (!a) return p.error.empty() ? Outcome::Failed(p.missing) : Outcome::Wrong(p.error);
  Object* b = FindTarget(c.b, p);
  if (!b) return p.error.empty() ? Outcome::Failed(p.missing) : Outcome::Wrong(p.error);
  Transform* from = OwnerObject(b)->transform();
  // The first target moves to the second. Position and rotation are taken over, and the scale is
  // not touched.
  OwnerObject(a)->transform()->SetPositionAndRotation(from->position(), from->rotation());
  return Outcome::Good();
}

QaScriptPlayer::Eval QaScriptPlayer::Evaluate(const Condition& c) {
  auto holds = [](bool ok, std::string got) {
    return Eval{ok ? Eval::Holds : Eval::Fails, std::move(got)};
  };
  // A missing object counts as Fails, not Error, so until can wait for something that appears
  // later; a lookup error ends the script.
  auto problem = [&](const LookupProblem& p) {
    if (!p.error.empty()) return Eval{Eval::Error, p.error};
    return Eval{Eval::Fails, p.missing.empty() ? p.error : p.missing};
  };
  auto compare = [&](const Scalar& actual) {
    const CompareResult cr = Compare(actual, c.cmp, c.value);
    if (!cr.error.empty()) return Eval{Eval::Error, cr.error};
    return holds(cr.holds, actual.shown);
  };

  switch (c.kind) {
    case CKind::Pref:
    case CKind::PrefMissing: {
      if (!PlayerPrefs::HasKey(c.subject))
        return c.kind == CKind::PrefMissing ? holds(true, "") : holds(false, "missing");
      // The store keeps each key's type; a getter of another type gives its default.
      Scalar v;
      // The key is an int only if two different defaults give the same answer. A stored 5 returns
      // 5 both times, while a string key returns INT_MIN and then INT_MAX. The float test works
      // the same way with 1 and 2, and what is left is read as a string.
      if (PlayerPrefs::GetInt(c.subject, INT_MIN) == PlayerPrefs::GetInt(c.subject, INT_MAX))
        v = FromNumber(PlayerPrefs::GetInt(c.subject), false);
      else if (PlayerPrefs::GetFloat(c.subject, 1.0f) == PlayerPrefs::GetFloat(c.subject, 2.0f))
        v = FromNumber(PlayerPrefs::GetFloat(c.subject), true);
      else
        v = FromText(PlayerPrefs::GetString(c.subject));
      if (c.kind == CKind::PrefMissing) return holds(false, v.shown);
      return compare(v);
    }
    case CKind::Cash: {
      LookupProblem p;
      Object* inv = FindTarget("PlayerInventory", p);
      // Fails instead of Error, so until cash can wait until the inventory exists.
      if (!inv) return holds(false, "no PlayerInventory");
      const OpSpot spot = FindOperation(inv, "GetCash", p);
      if (!spot.op) return Eval{Eval::Error, p.error};
      return compare(FromValue(spot.op->call(spot.owner, Value{})));
    }
    case CKind::Field: {
      LookupProblem p;
      Object* target = FindTarget(c.subject, p);
      if (!target) return problem(p);
      const FieldSpot spot = FindFieldPath(target, c.detail, p);
      if (!spot.field) return problem(p);
      return compare(FromValue(spot.field->get(spot.owner)));
    }
    case CKind::Active:
    case CKind::Inactive: {
      LookupProblem p;
      Object* target = FindTarget(c.subject, p);
      if (!target) return problem(p);
      // A target that cannot be found never gets here, so expect inactive needs an object that
      // exists and is switched off.
      const bool active = OwnerObject(target)->activeInHierarchy();
      return holds(active == (c.kind == CKind::Active), active ? "active" : "inactive");
    }
    case CKind::Text: {
      LookupProblem p;
      Object* target = FindTarget(c.subject, p);
      if (!target) return problem(p);
      const FieldSpot spot = FindFieldPath(target, "text", p);
      if (!spot.field) return problem(p);
      // A field called text may hold another kind of value, and comparing that as text would
      // mislead.
      if (spot.field->kind != ValueKind::String)
        return Eval{Eval::Error, fmt::format("{} has no text", Describe(target))};
      return compare(FromValue(spot.field->get(spot.owner)));
    }
    case CKind::Event:
    case CKind::NoEvent: {
      const int n = Analytics::memory().Count(c.subject);
      if (c.kind == CKind::Event) return holds(n > 0, "not logged");
      return holds(n == 0, fmt::format("logged {} time{}", n, n == 1 ? "" : "s"));
    }
    case CKind::EventCount:
      return compare(FromNumber(Analytics::memory().Count(c.subject), false));
    case CKind::Param: {
      // The parameter of the last such event: what a report sent most recently.
      const AnalyticsEvent* e = Analytics::memory().Last(c.subject);
      if (!e) return holds(false, "not logged");
      for (const AnalyticsParam& p : e->params) {
        if (p.name != c.detail) continue;
        // The type stored with the event decides how it is compared: a double as a number,
        // anything else as a string. The first parameter with the name counts.
        if (const double* d = std::get_if<double>(&p.value)) return compare(FromNumber(*d, true));
        return compare(FromText(std::get<std::string>(p.value)));
      }
      return holds(false, fmt::format("no parameter {}", c.detail));
    }
    case CKind::ErrorCount: {
      // The first error line travels with a failure, so the report says what went wrong.
      const CompareResult cr =
          Compare(FromNumber(static_cast<double>(errors_.size()), false), c.cmp, c.value);
      if (!cr.error.empty()) return Eval{Eval::Error, cr.error};
      return holds(cr.holds, errors_.empty() ? std::string("0")
                                             : fmt::format("{} (first: \"{}\")", errors_.size(),
                                                           errors_.front()));
    }
    case CKind::Log:
    case CKind::NoLog: {
      std::string first;
      const bool found = LogContains(c.subject, &first);
      if (c.kind == CKind::Log) return holds(found, "no such line");
      return holds(!found, fmt::format("\"{}\"", first));
    }
    case CKind::Scene: {
      Scene* s = SceneManager::GetActiveScene();
      const std::string name = s ? s->name() : "none";
      return holds(name == c.subject, name);
    }
    case CKind::TimeScale:
      return compare(FromNumber(Time::timeScale, true));
    case CKind::FileExists:
    case CKind::FileMissing: {
      // Saves reach the disk a moment after their frame; on the manual clock frames take no
      // time, so a look at the disk first waits for what was handed to the writer.
      SaveWriter::Flush();
      std::error_code ec;
      // With ec a failed look at the disk gives false instead of an exception, so it is reported
      // as missing.
      const bool exists = fs::exists(DataFolder::File(c.subject), ec);
      return holds(exists == (c.kind == CKind::FileExists), exists ? "exists" : "missing");
    }
    case CKind::Json: {
      SaveWriter::Flush();
      const auto text = ReadFile(DataFolder::File(c.subject), kMaxScriptBytes);
      // A file that is absent or not yet valid JSON gives Fails, so until can wait for a save to
      // be written.
      if (!text) return holds(false, fmt::format("no file {}", c.subject));
      std::string why;
      const auto j = ParseJson(*text, &why);
      if (!j) return holds(false, fmt::format("not JSON ({})", why));
      // member points into j, so it is compared before j goes out of scope.
      const nlohmann::ordered_json* member = Pointer(*j, c.detail);
      if (!member) return holds(false, fmt::format("no member {}", c.detail));
      return compare(FromJson(*member));
    }
  }
  return Eval{Eval::Error, "unknown expectation"};
}

}  // namespace tv::qa
