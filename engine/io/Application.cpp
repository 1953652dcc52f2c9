#include "engine/io/Application.h"

#include <fmt/format.h>

#include <string_view>

#include "engine/core/Statics.h"
#include "engine/core/World.h"
#include "engine/io/DataFolder.h"
#include "engine/io/Debug.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/io/SaveWriter.h"

namespace tv {
namespace {
struct State {
  bool quitRequested = false;
  bool quitDelivered = false;
  DeviceServices* device = nullptr;  // platform-owned, outlives worlds
};

State& S() {
  static State s;
  return s;
}

void RegisterReset() {
  RegisterStaticReset("Application::quit", [] {
    S().quitRequested = false;
    S().quitDelivered = false;
  });
}

// Delivers a quit asked for during a frame once that frame is done, so no component hears
// OnApplicationQuit in the middle of another's Update.
class QuitAtEndOfFrame final : public WorldService {
 public:
  // Last of the frame's services: what else ends this frame (an ad's reward) is in before the
  // quit saves.
  static constexpr FramePhase kPhase = FramePhase::EndOfFrame;
  static constexpr int kOrder = 100;
  void Run(FramePhase) override {
    if (S().quitRequested && !S().quitDelivered) Application::NotifyQuit();
  }
};

bool IsSchemeChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '+' ||
         c == '-' || c == '.';
}

// The device opener hands addresses to the system; only well-formed web and store addresses
// may go that way, never text that could be read as an option, a file or a command.
bool SafeUrl(std::string_view url) {
  if (url.empty() || url.size() > 4096) return false;
  for (char c : url) {
    const auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u == 0x7f) return false;
  }
  const size_t colon = url.find(':');
  if (colon == std::string_view::npos || colon == 0) return false;
  std::string scheme;
  for (char c : url.substr(0, colon)) {
    if (!IsSchemeChar(c)) return false;
    scheme.push_back(static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c));
  }
  const std::string_view rest = url.substr(colon + 1);
  if (scheme == "http" || scheme == "https")
    return rest.size() > 2 && rest.substr(0, 2) == "//" && rest[2] != '/';
  if (scheme == "market" || scheme == "itms-apps")
    return rest.size() > 2 && rest.substr(0, 2) == "//";
  if (scheme == "mailto") return !rest.empty();
  return false;
}

// For the log line: no control characters that could forge another line.
std::string Printable(std::string_view s) {
  std::string out;
  for (char c : s.substr(0, 200)) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7f)
      out += fmt::format("\\x{:02x}", u);
    else
      out.push_back(c);
  }
  if (s.size() > 200) out += "...";
  return out;
}
}  // namespace

void Application::Quit() {
  auto& s = S();
  RegisterReset();
  if (s.quitRequested || s.quitDelivered) return;
  s.quitRequested = true;
  World* w = World::TryCurrent();
  if (w && w->inFrame()) {
    w->Service<QuitAtEndOfFrame>();
    return;
  }
  NotifyQuit();
}

bool Application::isQuitting() { return S().quitRequested || S().quitDelivered; }

void Application::OpenURL(const std::string& url) {
  if (!SafeUrl(url)) {
    Debug::LogError(
        fmt::format("OpenURL: refused '{}': not a web or store address", Printable(url)));
    return;
  }
  if (DeviceServices* d = S().device) {
    d->OpenURL(url);
    return;
  }
  Debug::Log("OpenURL: " + url);
}

NetworkReachability Application::internetReachability() {
  if (DeviceServices* d = S().device) return d->Reachability();
  return NetworkReachability::ReachableViaLocalAreaNetwork;
}

std::string Application::persistentDataPath() { return DataFolder::Path().string(); }

namespace {
// The device layer is the host's: it stays plugged in across a game restart.
const bool kDeviceReset = TV_STATIC_RESET(
    "Application::device", [] { S().device = nullptr; }, StaticScope::Host);
}  // namespace

void Application::SetDevice(DeviceServices* device) {
  (void)kDeviceReset;
  S().device = device;
}
DeviceServices* Application::device() { return S().device; }

void Application::NotifyPause(bool paused) {
  if (World* w = World::TryCurrent()) w->SendApplicationPause(paused);
  PlayerPrefs::Save();
  // A paused game may be killed without another word: everything handed over is written and the
  // writer stopped. Coming back starts it again for what still waits (a full disk).
  if (paused)
    SaveWriter::Stop();
  else
    SaveWriter::Resume();
}

void Application::NotifyQuit() {
  auto& s = S();
  RegisterReset();
  if (s.quitDelivered) return;
  s.quitDelivered = true;
  s.quitRequested = true;
  if (World* w = World::TryCurrent()) w->SendApplicationQuit();
  PlayerPrefs::Save();
  SaveWriter::Finish();  // logs any change that never reached the disk
  Debug::FlushLimited();
}

}  // namespace tv
