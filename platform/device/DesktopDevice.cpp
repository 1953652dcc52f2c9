/*
 * Plays the phone's part on a desktop machine: opened addresses, shared texts and toasts are
 * recorded and logged, and network state is worked out from the interface list and the kernel's
 * routing tables. The browser, the settings screen and the file chooser are separate programs,
 * started without a shell and only while launchBrowser is on. Prepared answers for reachability
 * and picked images come before the machine's own.
 */
#include "platform/device/DesktopDevice.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/io/Debug.h"
#include "platform/device/OsBridge.h"

// Handed to each spawned program so that it inherits this process's environment.
extern char** environ;

namespace tv {
namespace {

// A file that cannot be opened gives an empty string, which HasNetworkInterface takes as no table.
std::string ReadSmallFile(const char* path) {
  std::ifstream in(path);
  if (!in) return {};
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// True when a PATH directory holds an executable of this name. Empty entries, which a shell would
// read as the current directory, are skipped.
bool OnPath(const std::string& prog) {
  const char* path = std::getenv("PATH");
  if (!path) return false;
  std::stringstream dirs(path);
  std::string dir;
  while (std::getline(dirs, dir, ':'))
    if (!dir.empty() && access((dir + "/" + prog).c_str(), X_OK) == 0) return true;
  return false;
}

// Starts a program with fixed arguments (no shell) and reaps it off the main thread.
bool Spawn(std::vector<std::string> args) {
  // These pointers aim into the strings of args, so args must stay unchanged until the spawn call
  // returns; the list must end with a null.
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
  // An exited child stays a zombie until someone waits for it. The exit code is dropped here, so
  // true means the program started, not that it succeeded.
  std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
  return true;
}

// Runs the file chooser and reads the one path it prints. The dialog is modal, as the phone's
// picker is.
std::optional<std::filesystem::path> RunZenity(const std::string& title) {
  int fds[2];
  if (pipe(fds) != 0) return std::nullopt;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child's standard output becomes the pipe's write end, and the child closes the read end it
  // has no use for.
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  std::vector<std::string> args = {"zenity", "--file-selection", "--title=" + title,
                                   "--file-filter=PNG | *.png *.PNG"};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, "zenity", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // Must come before the read loop: while this process holds a write end, the pipe never reports
  // end of file and the loop would hang after the chooser exits.
  close(fds[1]);
  std::string out;
  if (rc == 0) {
    char buf[4096];
    ssize_t n;
    while ((n = read(fds[0], buf, sizeof buf)) > 0 && out.size() < 8192) out.append(buf, n);
    waitpid(pid, nullptr, 0);
  }
  close(fds[0]);
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  // Nothing printed, or a chooser that did not start, both count as no choice.
  if (out.empty()) return std::nullopt;
  return std::filesystem::path(out);
}

}  // namespace

const char* GalleryPermissionName(GalleryPermission p) {
  switch (p) {
    case GalleryPermission::Denied:
      return "Denied";
    case GalleryPermission::Granted:
      return "Granted";
    case GalleryPermission::ShouldAsk:
      return "ShouldAsk";
  }
  // Reached only by a value outside the enum, which is treated as a refusal.
  return "Denied";
}

// Null when the installed device is of another class.
DesktopDevice* DesktopDevice::Current() {
  return dynamic_cast<DesktopDevice*>(Application::device());
}

// Looks for a route that is up and leaves through one of the listed interfaces. Both tables arrive
// as text, so the result depends on the arguments alone.
bool DesktopDevice::HasRouteThrough(const std::vector<std::string>& interfaces,
                                    const std::string& route4, const std::string& route6) {
  auto listed = [&](const std::string& name) {
    return std::find(interfaces.begin(), interfaces.end(), name) != interfaces.end();
  };
  std::istringstream in4(route4);
  std::string line;
  std::getline(in4, line);  // the header
  while (std::getline(in4, line)) {
    std::istringstream f(line);
    std::string iface, dest, gateway, flags;
    if (!(f >> iface >> dest >> gateway >> flags)) continue;
    // Flags are hexadecimal and bit 0x1 means the route is up: "0003" passes, "0200" does not.
    if ((std::strtoul(flags.c_str(), nullptr, 16) & 0x1) && listed(iface)) return true;
  }
  std::istringstream in6(route6);
  while (std::getline(in6, line)) {
    std::istringstream f(line);
    std::vector<std::string> col;
    std::string c;
    while (f >> c) col.push_back(c);
    // The IPv6 table has no header and ten columns; index 8 holds the flags and 9 the interface,
    // so shorter lines are dropped before either is read.
    if (col.size() < 10) continue;
    if ((std::strtoul(col[8].c_str(), nullptr, 16) & 0x1) && listed(col[9])) return true;
  }
  return false;
}

bool DesktopDevice::HasNetworkInterface() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return false;
  std::vector<std::string> up;
  for (ifaddrs* i = list; i; i = i->ifa_next) {
    // An interface without an address is listed with a null ifa_addr, which must not be followed.
    if (!i->ifa_addr || !i->ifa_name) continue;
    const int family = i->ifa_addr->sa_family;
    if (family != AF_INET && family != AF_INET6) continue;
    const unsigned flags = i->ifa_flags;
    // Loopback is left out because it is up even on a machine with no network.
    if ((flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK))
      up.emplace_back(i->ifa_name);
  }
  // The names were copied into `up`, so the list can go before they are compared.
  freeifaddrs(list);
  if (up.empty()) return false;
  const std::string r4 = ReadSmallFile("/proc/net/route");
  const std::string r6 = ReadSmallFile("/proc/net/ipv6_route");
  if (r4.empty() && r6.empty()) return true;  // no routing table to read: the interface decides
  return HasRouteThrough(up, r4, r6);
}

NetworkReachability DesktopDevice::Reachability() {
  // A set override answers alone, without looking at the machine.
  if (override_) return *override_;
  return HasNetworkInterface() ? NetworkReachability::ReachableViaLocalAreaNetwork
                               : NetworkReachability::NotReachable;
}

void DesktopDevice::OpenURL(const std::string& url) {
  // Application::OpenURL has already refused anything that is not a web or store address.
  opened_.push_back(url);
  Debug::Log("OpenURL: " + url);
  if (!launchBrowser) return;
  // rfind at position 0 is a prefix test. A store address stops here, already recorded and logged.
  if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0) return;
  // No shell: the address is one argument of the opener, never parsed as a command line.
  if (!Spawn({"xdg-open", url})) Debug::LogError("OpenURL: cannot start the browser");
}

void DesktopDevice::ShareText(const std::string& text) {
  shared_.push_back(text);
  // With no writer set, or one that reports failure, the text goes to the log instead and no toast
  // appears.
  if (clipboardWriter && clipboardWriter(text)) {
    Debug::Log("Share: the text is on the clipboard");
    ShowToast("Copied to the clipboard");
    return;
  }
  Debug::Log("Share sheet: " + text);
}

void DesktopDevice::ShowToast(const std::string& text) {
  toasts_.push_back(text);
  Debug::Log("Toast: " + text);
}

void DesktopDevice::OpenWifiSettings() {
  OsBridge::Get().StartActivity("android.settings.WIFI_SETTINGS");
  if (launchBrowser) {
    // A tool that is missing or fails to start passes the turn to the next one, and at last to the
    // log line.
    if (OnPath("gnome-control-center") && Spawn({"gnome-control-center", "wifi"})) return;
    if (OnPath("nm-connection-editor") && Spawn({"nm-connection-editor"})) return;
  }
  Debug::Log("Wi-Fi settings: this machine has no network settings screen to open");
}

std::optional<std::filesystem::path> DesktopDevice::PickImage(const std::string& title,
                                                              const std::string& mime) {
  (void)mime;  // the chooser's filter says it
  // Used up by one call. It wins over a prepared picture, which then stays for the call after.
  if (pickCancelled) {
    pickCancelled = false;
    return std::nullopt;
  }
  if (nextPickedImage) {
    auto p = std::move(nextPickedImage);
    // Moving out of an optional leaves it engaged, so without the reset the next call would return
    // a moved-from path.
    nextPickedImage.reset();
    return p;
  }
  if (const char* env = std::getenv("TARVOLO_PICTURE"); env && *env)
    return std::filesystem::path(env);
  if (launchBrowser && OnPath("zenity")) return RunZenity(title);
  return std::nullopt;
}

// Empties only the three records; an override or a prepared pick stays in force.
void DesktopDevice::ClearRecords() {
  opened_.clear();
  shared_.clear();
  toasts_.clear();
}

}  // namespace tv
