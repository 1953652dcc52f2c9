#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/io/Application.h"

namespace tv {

// The device as the desktop build and headless runs see it. Reachability is a real check of the
// machine's network interfaces (no request is sent anywhere) unless a test or QA script overrides
// it. Opened addresses are recorded and logged; the browser itself is started only when asked
// for (the windowed game), never in headless runs.
class DesktopDevice final : public DeviceServices {
 public:
  void OpenURL(const std::string& url) override;
  NetworkReachability Reachability() override;

  void SetReachabilityOverride(std::optional<NetworkReachability> r) { override_ = r; }
  void SetOnline(bool online) {
    override_ = online ? NetworkReachability::ReachableViaLocalAreaNetwork
                       : NetworkReachability::NotReachable;
  }
  bool launchBrowser = false;

  const std::vector<std::string>& openedUrls() const { return opened_; }
  void ClearRecords() { opened_.clear(); }

  // Whether the machine has an interface up, running and not loopback, with an address.
  static bool HasNetworkInterface();

 private:
  std::optional<NetworkReachability> override_;
  std::vector<std::string> opened_;
};

}  // namespace tv
