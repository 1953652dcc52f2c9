/*
 * Polls the network from an endless coroutine, using the test shared with NoInternet, and writes
 * the time scale and panel state anew after each answer.
 */
#include "game/monetisation/InternetChecker.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/time/Time.h"
#include "game/monetisation/NoInternet.h"

namespace tv {

void InternetChecker::Reflect(Reflector<InternetChecker>& r) {
  TV_FIELD(r, noInternetPanel);
  TV_FIELD(r, checkInterval);
  TV_OP(r, OpenWifiSettings);
}

void InternetChecker::Awake() { DontDestroyOnLoad(gameObject); }

void InternetChecker::Start() { StartCoroutine(CheckInternet()); }

Routine InternetChecker::CheckInternet() {
  bool offlineLogged = false;
  for (;;) {
    // The wait counts real time because the offline branch sets the time scale to 0; a scaled wait
    // would then never end and the game would stay stopped.
    co_await WaitForSecondsRealtime{checkInterval};
    if (GateSeesNetwork(offlineLogged)) {
      Time::timeScale = 1;
      if (noInternetPanel) noInternetPanel->SetActive(false);
    } else {
      Time::timeScale = 0;
      if (noInternetPanel) noInternetPanel->SetActive(true);
    }
  }
}

void InternetChecker::OpenWifiSettings() { GateOpenWifiSettings(); }

}  // namespace tv
