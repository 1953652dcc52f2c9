#include "platform/device/DesktopDevice.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>

#include <thread>

#include "engine/io/Debug.h"

extern char** environ;

namespace tv {

bool DesktopDevice::HasNetworkInterface() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return false;
  bool found = false;
  for (ifaddrs* i = list; i && !found; i = i->ifa_next) {
    if (!i->ifa_addr) continue;
    const int family = i->ifa_addr->sa_family;
    if (family != AF_INET && family != AF_INET6) continue;
    const unsigned flags = i->ifa_flags;
    found = (flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK);
  }
  freeifaddrs(list);
  return found;
}

NetworkReachability DesktopDevice::Reachability() {
  if (override_) return *override_;
  return HasNetworkInterface() ? NetworkReachability::ReachableViaLocalAreaNetwork
                               : NetworkReachability::NotReachable;
}

void DesktopDevice::OpenURL(const std::string& url) {
  // Application::OpenURL has already refused anything that is not a web or store address.
  opened_.push_back(url);
  Debug::Log("OpenURL: " + url);
  if (!launchBrowser) return;
  if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0) return;
  // No shell: the address is one argument of the opener, never parsed as a command line.
  char prog[] = "xdg-open";
  std::string arg = url;
  char* argv[] = {prog, arg.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, prog, nullptr, nullptr, argv, environ) != 0) {
    Debug::LogError("OpenURL: cannot start the browser");
    return;
  }
  std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();  // reap it, never block the frame
}

}  // namespace tv
