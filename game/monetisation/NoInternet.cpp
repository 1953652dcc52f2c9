/*
 * Polls the network from an endless coroutine and turns each answer into a panel state and a time
 * scale. The two Gate functions stand outside the class because InternetChecker calls them too;
 * each polling loop keeps its own offlineLogged flag between calls.
 */
#include "game/monetisation/NoInternet.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/io/Application.h"
#include "engine/io/Debug.h"
#include "engine/time/Time.h"
#include "platform/device/DesktopDevice.h"
#include "platform/device/OsBridge.h"

namespace tv {

void NoInternet::Reflect(Reflector<NoInternet>& r) {
  TV_FIELD(r, noInternetPanel);
  TV_FIELD(r, checkInterval);
  TV_FIELD(r, previousTimeScale);
  TV_OP(r, OpenWifiSettings);
}

bool GateSeesNetwork(bool& offlineLogged) {
  if (Application::internetReachability() != NetworkReachability::NotReachable) {
    // Re-arms the log line, so the next offline stretch is reported again.
    offlineLogged = false;
    return true;
  }
  const DesktopDevice* d = DesktopDevice::Current();
  if (d && d->offlineOk) {
    if (!offlineLogged)
      Debug::Log(
          "No network: the game would stop behind the offline panel; --offline-ok keeps it "
          "running");
    offlineLogged = true;
    return true;
  }
  return false;
}

void GateOpenWifiSettings() {
  if (DesktopDevice* d = DesktopDevice::Current()) {
    d->OpenWifiSettings();
    return;
  }
  // With no desktop device, the request goes to Android's own Wi-Fi settings screen.
  OsBridge::Get().StartActivity("android.settings.WIFI_SETTINGS");
}

void NoInternet::Start() {
  DontDestroyOnLoad(gameObject);
  StartCoroutine(CheckInternet());
}

Routine NoInternet::CheckInternet() {
  // Read once, before the first wait, replacing any value from scene data. Each online poll writes
  // this same number back.
  previousTimeScale = Time::timeScale;
  bool offlineLogged = false;
  for (;;) {
    co_await WaitForSecondsRealtime{checkInterval};
    if (GateSeesNetwork(offlineLogged)) {
      Time::timeScale = previousTimeScale;
      if (noInternetPanel) noInternetPanel->SetActive(false);
    } else {
      if (noInternetPanel) noInternetPanel->SetActive(true);
      Time::timeScale = 0;
    }
  }
}

void NoInternet::OpenWifiSettings() { GateOpenWifiSettings(); }

}  // namespace tv
