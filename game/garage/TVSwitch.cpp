/*
 * Drives the mode menu: a choice is stored in the preferences, the highlights are redrawn from it,
 * and the matching scene is loaded after a delay. ChooseMode and Play put the scene in sceneName
 * and schedule a second step that hands it to LoadScene. The preferences "Mode" and "timing" carry
 * the choice between these steps. Ad calls go through handler, found in Start, and are skipped
 * while it is null.
 */
#include "game/garage/TVSwitch.h"

#include "engine/core/World.h"
#include "engine/io/Debug.h"
#include "engine/io/PlayerPrefs.h"
#include "game/gameplay/LoadScene.h"
#include "game/monetisation/AdManager.h"
#include "platform/analytics/Analytics.h"

namespace tv {

void TVSwitch::Reflect(Reflector<TVSwitch>& r) {
  TV_FIELD(r, LoadingCanvas);
  TV_FIELD(r, LevelSelecion);
  TV_FIELD(r, Highlight);
  TV_FIELD(r, SetHighLight);
  TV_FIELD(r, sceneName);
  TV_FIELD(r, handler);
  TV_OP(r, Set);
  TV_OP(r, levelpref);
  TV_OP(r, levelPref);
  TV_OP(r, OpenWorldMode);
  TV_OP(r, DriftMode);
  TV_OP(r, StuntMode);
  TV_OP(r, RacingMode);
  TV_OP(r, DelayLoadScene);
  TV_OP(r, Play);
  TV_OP(r, DelayLoadSceneForLevel);
  TV_OP(r, testDrive);
  TV_OP(r, testAd);
  TV_OP(r, AdOnBack);
  TV_OP(r, Logs);
  TV_OP(r, LoadAdWithBanner);
}

void TVSwitch::OnEnable() { Set(); }

void TVSwitch::Start() { handler = FindObjectOfType<AdManager>(); }

void TVSwitch::Interstitial() {
  if (handler) handler->ShowInterstitial();
}

void TVSwitch::ShowMrec() {
  if (handler) handler->showingMRECBanner();
}

void TVSwitch::ShowLoading(const std::string& scene) {
  if (LoadingCanvas) LoadingCanvas->SetActive(true);
  LoadScene::SetSceneName(scene);
}

// Redraws from the stored mode, so callers must write "Mode" first. Modes 1, 2 and 3 light
// highlights 0, 1 and 2, modes 4 and 5 turn all three off, and with nothing stored mode 2 applies.
void TVSwitch::Set() {
  if (!SetHighLight) return;
  const int m = PlayerPrefs::GetInt("Mode", 2);
  int on;  // which highlight shows; -1 none
  switch (m) {
    case 1:
      on = 0;
      break;
    case 2:
      on = 1;
      break;
    case 3:
      on = 2;
      break;
    case 4:
    case 5:
      on = -1;
      break;
    default:
      return;  // an unknown mode leaves the highlights as they are
  }
  for (size_t i = 0; i < Highlight.size() && i < 3; ++i)
    if (Highlight[i]) Highlight[i]->SetActive(static_cast<int>(i) == on);
}

void TVSwitch::levelpref() {
  if (LevelSelecion) LevelSelecion->SetActive(true);
  PlayerPrefs::SetInt("Mode", 1);
  PlayerPrefs::SetInt("timing", 0);
  Set();
  // No scene load is scheduled here; the level grid opened above stays up for the player to choose
  // from.
  Interstitial();
}

// The timed open world: the scene itself is started by the open-world button.
void TVSwitch::levelPref() {
  PlayerPrefs::SetInt("Mode", 2);
  PlayerPrefs::SetInt("timing", 1);
  Set();
}

void TVSwitch::ChooseMode(int mode, const std::string& scene, const std::string& event) {
  PlayerPrefs::SetInt("Mode", mode);
  PlayerPrefs::SetInt("timing", 0);
  Set();
  // Set before the Invoke because DelayLoadScene reads sceneName only when it fires, three seconds
  // later.
  sceneName = scene;
  ShowMrec();
  Invoke("DelayLoadScene", 3.0f);
  Analytics::LogEvent(event);
}

void TVSwitch::OpenWorldMode() { ChooseMode(2, "OpenWorldNew", "OpenWord_Mode_Selected"); }
// Drift and stunt load the same scene; the stored mode, 3 or 4, is what differs.
void TVSwitch::DriftMode() { ChooseMode(3, "Stunt", "Drift_Mode_Selected"); }
void TVSwitch::StuntMode() { ChooseMode(4, "Stunt", "Stunt_Mode_Selected"); }
void TVSwitch::RacingMode() { ChooseMode(5, "Racing", "Racing_Mode_Selected"); }

void TVSwitch::DelayLoadScene() {
  Interstitial();
  // The mode is read again because it may have changed during the delay: if levelpref has stored 1
  // meanwhile, the level grid opens and no scene is loaded.
  if (PlayerPrefs::GetInt("Mode", 2) == 1) {
    if (LevelSelecion) LevelSelecion->SetActive(true);
    if (handler) handler->hidingMRECBanner();
    return;
  }
  ShowMrec();
  ShowLoading(sceneName);
}

// Leaves "Mode" and "timing" as they were stored, unlike the mode buttons.
void TVSwitch::Play() {
  sceneName = "MainGameScene";
  Invoke("DelayLoadSceneForLevel", 3.0f);
  Analytics::LogEvent("Ls_Play_Pressed");
}

// Loads without the mode test of DelayLoadScene, which in mode 1 would reopen the level grid
// instead of starting the level.
void TVSwitch::DelayLoadSceneForLevel() {
  ShowMrec();
  ShowLoading(sceneName);
}

void TVSwitch::testDrive() { ShowLoading("OpenWorldNew"); }

void TVSwitch::testAd() {
  testDrive();
  Interstitial();
}

void TVSwitch::AdOnBack() { Interstitial(); }

// The text goes in twice: "Racing" logs ModeSelect_Racing_Mode_Racing.
void TVSwitch::Logs(std::string GetLog) {
  Analytics::LogEvent("ModeSelect_" + GetLog + "_Mode_" + GetLog);
}

void TVSwitch::LoadAdWithBanner() { ShowMrec(); }

}  // namespace tv
