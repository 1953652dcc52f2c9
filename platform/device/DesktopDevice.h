#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/io/Application.h"

namespace tv {

enum class GalleryPermission { Denied, Granted, ShouldAsk };
const char* GalleryPermissionName(GalleryPermission p);

// The device as the desktop build and headless runs see it. Reachability is a real check of the
// machine's network interfaces and routing table (no request is sent anywhere) unless a test or
// QA script overrides it. Opened addresses, shared texts, toasts and settings screens are
// recorded and logged; outside programs (browser, file chooser, settings) are started only when
// `interactive` is set (the game for a person), never in headless runs.
class DesktopDevice final : public DeviceServices {
 public:
  // The device the application has plugged in, when it is this kind (else null).
  static DesktopDevice* Current();

  void OpenURL(const std::string& url) override;
  NetworkReachability Reachability() override;

  void SetReachabilityOverride(std::optional<NetworkReachability> r) { override_ = r; }
  void SetOnline(bool online) {
    override_ = online ? NetworkReachability::ReachableViaLocalAreaNetwork
                       : NetworkReachability::NotReachable;
  }
  bool launchBrowser = false;  // interactive: outside programs may be started
  // --offline-ok: a desktop with no network stays playable; the gates log instead of freezing.
  bool offlineOk = false;

  // The share sheet: on the desktop the text goes to the clipboard when the window has put a
  // clipboard writer here (SDL), and a toast says so; otherwise a log line carries it.
  void ShareText(const std::string& text);
  std::function<bool(const std::string&)> clipboardWriter;
  // A short notice on the screen; recorded and logged.
  void ShowToast(const std::string& text);

  // The phone's Wi-Fi settings: the OS bridge records the intent; on the desktop the system's
  // network settings open when the machine has a program for them, else a log line says so.
  void OpenWifiSettings();

  // The gallery picker. A picture set by a test or QA script answers first, then the
  // TARVOLO_PICTURE environment variable, then (interactive only) a file chooser (zenity) when
  // present; else no picture.
  GalleryPermission RequestGalleryPermission() { return galleryPermission; }
  std::optional<std::filesystem::path> PickImage(const std::string& title, const std::string& mime);
  GalleryPermission galleryPermission = GalleryPermission::Granted;
  std::optional<std::filesystem::path> nextPickedImage;  // tests and QA: one answer
  bool pickCancelled = false;                            // tests and QA: the next pick answers none

  const std::vector<std::string>& openedUrls() const { return opened_; }
  const std::vector<std::string>& sharedTexts() const { return shared_; }
  const std::vector<std::string>& toasts() const { return toasts_; }
  void ClearRecords();

  // Whether the machine has an interface up, running and not loopback, with an address, and a
  // route through it (when the routing table can be read).
  static bool HasNetworkInterface();
  // The routing-table check alone, on the text of /proc/net/route and /proc/net/ipv6_route.
  static bool HasRouteThrough(const std::vector<std::string>& interfaces, const std::string& route4,
                              const std::string& route6);

 private:
  std::optional<NetworkReachability> override_;
  std::vector<std::string> opened_, shared_, toasts_;
};

}  // namespace tv
