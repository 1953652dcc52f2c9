#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace tv {

class AdManager;

// The mode screen: stores the chosen mode in "Mode" and "timing", highlights it, and leaves for
// the scene that plays it through the loading screen.
class TVSwitch : public MonoBehaviour {
  TV_CLASS(TVSwitch, MonoBehaviour)
 public:
  static void Reflect(Reflector<TVSwitch>& r);

  Ref<GameObject> LoadingCanvas;           // carries the loading screen
  Ref<GameObject> LevelSelecion;           // the career level grid
  std::vector<Ref<GameObject>> Highlight;  // career, open world, drift
  bool SetHighLight = false;
  std::string sceneName;
  Ref<AdManager> handler;

  void OnEnable() override;
  void Start() override;

  void Set();
  void levelpref();
  void levelPref();
  void OpenWorldMode();
  void DriftMode();
  void StuntMode();
  void RacingMode();
  void DelayLoadScene();
  void Play();
  void DelayLoadSceneForLevel();
  void testDrive();
  void testAd();
  void AdOnBack();
  void Logs(std::string GetLog);
  void LoadAdWithBanner();

 private:
  void ChooseMode(int mode, const std::string& scene, const std::string& event);
  void ShowLoading(const std::string& scene);
  void Interstitial();
  void ShowMrec();
};

}  // namespace tv
