#pragma once
#include <string>
#include <vector>

#include "engine/core/World.h"

namespace tv {

class AdManager;
class AutoAdWithSpin;
class CarsHolder;
class HealthManager;
class Image;
class MiniGameController;
class PlayerInventory;
class ScenesController;
class ScoreManager;
class SharedObject;
class Text;
class levelmanagerb;
class pausemenu;
class MusicPlayers;
class PhoneManager;
class VideoAd;
class DriveButton;
class AudioSource;
class Coll_Controller;

namespace test {

// A small gameplay scene in the shape the content gives one: ten levels with spawn points, a
// car catalogue of ten models ("Model0".."Model9", each a real test car with an exit marker),
// 21 parked copies, the HUD items, the pause panel, the result screens and the managers.
// Build it inside a scene builder (or between frames) after the prefs it should read are set.
struct GameplayRig {
  AdManager* ads = nullptr;
  PlayerInventory* inventory = nullptr;
  SharedObject* shared = nullptr;
  MiniGameController* game = nullptr;
  CarsHolder* holder = nullptr;
  ScenesController* scenes = nullptr;
  ScoreManager* score = nullptr;
  HealthManager* health = nullptr;
  AutoAdWithSpin* countdown = nullptr;
  levelmanagerb* levels = nullptr;
  pausemenu* pause = nullptr;
  MusicPlayers* music = nullptr;
  AudioSource* musicSource = nullptr;
  PhoneManager* phone = nullptr;
  VideoAd* rewardPanel = nullptr;
  DriveButton* holdButton = nullptr;
  Coll_Controller* fuel = nullptr;

  std::vector<GameObject*> levelRoots, spawnPoints, dummyCars, offers;
  GameObject *hud = nullptr, *carPos = nullptr, *gameplayCamera = nullptr, *tps = nullptr,
             *tpsCam = nullptr, *tpsCanvas = nullptr, *carStuff = nullptr, *fader = nullptr,
             *collectables = nullptr, *exitButton = nullptr, *tartGetScore = nullptr,
             *resetButton = nullptr, *targetScoreText = nullptr, *objectiveTimed = nullptr,
             *objectiveFree = nullptr, *timerPanel = nullptr, *env = nullptr,
             *dummyParent = nullptr, *particle = nullptr;
  GameObject *pauseMenu = nullptr, *saveMe = nullptr, *result = nullptr, *effect = nullptr,
             *resultCam = nullptr, *doubleButton = nullptr, *loading = nullptr,
             *simpleLoading = nullptr, *gameOverFlash = nullptr, *adsLoad = nullptr,
             *freeCashPanel = nullptr, *scoreBG = nullptr, *multiplierImage = nullptr,
             *rewardPanelObject = nullptr;
  std::vector<GameObject*> controlHighlights;
  Text *timerText = nullptr, *cashText = nullptr, *wheelCashText = nullptr, *hscore = nullptr,
       *endingCash = nullptr, *topSpeed = nullptr, *scoreText = nullptr, *totalText = nullptr,
       *multiplierText = nullptr, *spinText = nullptr, *rewardText = nullptr;
  Image* healthBar = nullptr;

  GameObject* car() const;  // ScenesController's tempCar
};

struct RigOptions {
  bool timerEnabled = true;
  float levelTime = 60;
  float spinTime = 45;  // first value of the free-cash count-down
  bool withAdManager = true;
};

// Registers "Model0".."Model10" (test cars tagged "Player", named after the model, with a
// CarBodiesHolder whose exit marker sits 1.5 m left of the driver).
void RegisterCarModels();

// Builds the rig in the current scene and returns it; objects wake when the builder's
// construction scope ends.
GameplayRig BuildGameplayRig(const RigOptions& options = {});

// A build list of "Garage" (empty) and "MainGameScene" (the rig), so scene moves can be seen;
// `out` receives the rig each time the gameplay scene is built.
void InstallRigScenes(GameplayRig* out, RigOptions options = {});

}  // namespace test
}  // namespace tv
