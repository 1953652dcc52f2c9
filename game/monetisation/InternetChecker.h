#pragma once
#include "engine/core/Component.h"
#include "engine/time/Coroutine.h"

namespace tv {

class GameObject;

// The other connectivity gate: marks itself to survive scene loads as soon as it is made, and
// every 3 seconds of real time shows its panel and stops time while offline, or hides the panel
// and sets the time scale to 1 while online (which also ends a slow-motion moment).
class InternetChecker : public MonoBehaviour {
  TV_CLASS(InternetChecker, MonoBehaviour)
 public:
  static void Reflect(Reflector<InternetChecker>& r);

  Ref<GameObject> noInternetPanel;
  float checkInterval = 3.0f;  // real seconds

  void Awake() override;
  void Start() override;
  Routine CheckInternet();
  void OpenWifiSettings();
};

}  // namespace tv
