#pragma once
#include "engine/core/Component.h"
#include "engine/time/Coroutine.h"

namespace tv {

class GameObject;

// The connectivity gate of the game's chain: every second of real time it asks the device
// whether any network is there; offline it shows its panel and stops time, online it hides the
// panel and puts back the time scale it found when it started. It marks itself to survive scene
// loads when it first updates.
class NoInternet : public MonoBehaviour {
  TV_CLASS(NoInternet, MonoBehaviour)
 public:
  static void Reflect(Reflector<NoInternet>& r);

  Ref<GameObject> noInternetPanel;
  float checkInterval = 1.0f;  // real seconds
  float previousTimeScale = 1.0f;

  void Start() override;
  Routine CheckInternet();
  void OpenWifiSettings();
};

// The shared step of both gates: true when the device reports a network. Offline with the
// desktop's offline switch on, it logs once per offline stretch what the gate would do and
// answers online, so a machine with no network stays playable.
bool GateSeesNetwork(bool& offlineLogged);
void GateOpenWifiSettings();

}  // namespace tv
