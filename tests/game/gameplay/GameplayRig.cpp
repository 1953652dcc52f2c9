/*
 * Builds a playable gameplay scene in code. BuildGameplayRig creates the objects, adds the game's
 * components and points their fields at those objects, then returns a GameplayRig of plain
 * pointers so a test can reach the same objects. RegisterCarModels supplies the car prefabs that
 * the catalogue refers to by name; BuildGameplayRig does not call it, so a test that builds the
 * rig directly and needs cars has to register them itself. InstallRigScenes does both, registering
 * first and building a new rig whenever the gameplay scene is built. Components are added before
 * their fields are set, so each build runs inside a ConstructionScope that holds back waking until
 * the wiring is done.
 */
#include "tests/game/gameplay/GameplayRig.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Prefab.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/driving/Coll_Controller.h"
#include "game/driving/DriveButton.h"
#include "game/driving/HealthManager.h"
#include "game/gameplay/AutoAdWithSpin.h"
#include "game/gameplay/CarsHolder.h"
#include "game/gameplay/LoadScene.h"
#include "game/gameplay/MiniGameController.h"
#include "game/gameplay/MusicPlayers.h"
#include "game/gameplay/ScenesController.h"
#include "game/gameplay/ScoreManager.h"
#include "game/gameplay/SharedObject.h"
#include "game/gameplay/levelmanagerb.h"
#include "game/gameplay/pausemenu.h"
#include "game/garage/CarBodiesHolder.h"
#include "game/monetisation/AdManager.h"
#include "game/monetisation/VideoAd.h"
#include "game/openworld/PhoneManager.h"
#include "game/profile/PlayerInventory.h"
#include "platform/character/ThirdPersonCamera.h"
#include "platform/vehicle/CarCamera.h"
#include "platform/vehicle/TestCar.h"

namespace tv::test {
namespace {
// A null parent gives a root object. The active flag is the object's own: a child made active
// under an inactive parent stays hidden until the parent is switched on.
GameObject* Make(const std::string& name, GameObject* parent = nullptr, bool active = true) {
  GameObject* go = GameObject::Create(name, parent ? parent->transform() : nullptr);
  go->SetActive(active);
  return go;
}
Text* MakeText(const std::string& name, GameObject* parent) {
  return Make(name, parent)->AddComponent<Text>();
}
}  // namespace

// Asks the controller on every call instead of keeping a copy, so the answer follows tempCar when
// the car changes. Null for a rig that has not been built yet.
GameObject* GameplayRig::car() const { return scenes ? scenes->tempCar.get() : nullptr; }

void RegisterCarModels() {
  // The bound is inclusive, so eleven models are registered, while the catalogue in
  // BuildGameplayRig lists only the first ten. "Model10" can therefore be instantiated by name but
  // is not in CarsHolder.
  for (int i = 0; i <= 10; ++i) {
    const std::string name = "Model" + std::to_string(i);
    // The name is captured by value because the builder runs later, when the loop's string is
    // gone.
    Prefabs::Register(name, [name](Transform* parent) {
      // CarBodiesHolder gets its three references after AddComponent, so it must not wake before
      // this function ends.
      World::ConstructionScope scope;
      GameObject* car = BuildTestCar(parent);
      car->SetName(name);
      GameObject* normal = GameObject::Create("Normal", car->transform());
      GameObject* damaged = GameObject::Create("Damaged", car->transform());
      damaged->SetActive(false);
      GameObject* exit = GameObject::Create("ExitChecker", car->transform());
      // A local position, so the marker moves and turns with the car.
      exit->transform()->SetLocalPosition({-1.5f, 0, 0});
      auto* bodies = car->AddComponent<CarBodiesHolder>();
      bodies->NormalBody = normal;
      bodies->DamagedBody = damaged;
      bodies->CarExitChecker = exit;
      return car;
    });
  }
}

GameplayRig BuildGameplayRig(const RigOptions& o) {
  // Covers the whole function. Objects created near the top are given references to ones made much
  // further down, and would wake with null fields without it.
  World::ConstructionScope scope;
  GameplayRig r;
  GameObject* ground = Make("Ground");
  // The box is 1 m high, so a centre at -0.5 puts its top at y = 0. At 4000 m across it reaches
  // 2000 m each way, enough for the outermost spawn points at x = -1800 and 1800.
  ground->transform()->SetPosition({0, -0.5f, 0});
  ground->AddComponent<BoxCollider>()->SetSize({4000, 1, 4000});

  // An AdManager that already exists is reused, even when withAdManager is false; the option only
  // stops a new one being made. With the option off and no instance, r.ads stays null. The
  // inventory and shared object below follow the same reuse rule but have no option.
  if (o.withAdManager && !AdManager::Instance) r.ads = Make("AdManager")->AddComponent<AdManager>();
  r.ads = r.ads ? r.ads : AdManager::Instance.get();
  if (!PlayerInventory::Instance)
    r.inventory = Make("PlayerInventory")->AddComponent<PlayerInventory>();
  r.inventory = r.inventory ? r.inventory : PlayerInventory::Instance.get();
  if (!SharedObject::Instance) r.shared = Make("SharedObject")->AddComponent<SharedObject>();
  r.shared = r.shared ? r.shared : SharedObject::Instance.get();

  r.env = Make("Env", nullptr, false);
  r.particle = Make("Particle3d", nullptr, false);

  // Levels, 400 m apart so no two spawn points share ground.
  GameObject* levelsRoot = Make("Levels");
  r.levels = levelsRoot->AddComponent<levelmanagerb>();
  for (int i = 0; i < 10; ++i) {
    // Levels start switched off. Their spawn points hang from the root, not from the level, so
    // they stay active whichever level is on.
    GameObject* level = Make("Level" + std::to_string(i), levelsRoot, false);
    GameObject* spawn = Make("Spawn" + std::to_string(i), levelsRoot);
    // Level 0 lands at x = -1800, level 4 at -200 and level 9 at 1800. The yaw grows by 10 degrees
    // per level, so a test can tell spawn points apart by heading as well as by place.
    spawn->transform()->SetPosition({400.0f * static_cast<float>(i) - 1800.0f, 0.6f, 100});
    spawn->transform()->SetEulerAngles({0, 10.0f * static_cast<float>(i), 0});
    r.levelRoots.push_back(level);
    r.spawnPoints.push_back(spawn);
    // Both lists are filled in step: index i must mean the same level in levels and SpawnPoints.
    r.levels->levels.push_back(level);
    r.levels->SpawnPoints.push_back(spawn);
  }
  r.levels->Particle3d = r.particle;

  // HUD.
  r.hud = Make("GameplayCanvas", nullptr, false);
  // The HUD is hidden twice over, by the inactive object and by a transparent group that takes no
  // input. Both have to be undone before it can be seen and used.
  auto* group = r.hud->AddComponent<CanvasGroup>();
  group->SetAlpha(0);
  group->interactable = false;
  group->blocksRaycasts = false;
  r.cashText = MakeText("Cash", r.hud);
  r.wheelCashText = MakeText("WheelCash", r.hud);
  r.scoreBG = Make("ScoreBG", r.hud, false);
  r.scoreText = MakeText("DriftScore", r.hud);
  r.totalText = MakeText("TotalScore", r.hud);
  r.multiplierText = MakeText("Multiplier", r.hud);
  r.multiplierImage = Make("MultiplierImage", r.hud, false);
  r.healthBar = Make("HealthBar", r.hud)->AddComponent<Image>();
  // Neither empty nor full, so a later write of either end shows up in a test.
  r.healthBar->SetFillAmount(0.3f);
  r.gameOverFlash = Make("GameOverFlash", r.hud, false);
  // Parent of the exit and gas buttons, so switching this one object hides or shows both.
  r.carStuff = Make("CarStuff", r.hud);
  r.exitButton = Make("CarExitButton", r.carStuff);
  r.holdButton = Make("GasButton", r.carStuff)->AddComponent<DriveButton>();
  r.tartGetScore = Make("TartGetScore", r.hud, false);
  r.resetButton = Make("ResetButton", r.hud);
  r.targetScoreText = Make("TargetScoreText", r.hud);
  r.objectiveTimed = Make("ObjectiveTimed", r.hud, false);
  r.objectiveFree = Make("ObjectiveFree", r.hud, false);
  r.timerPanel = Make("TimerPanel", r.hud, false);
  r.timerText = MakeText("Timer", r.timerPanel);
  r.fader = Make("Fader", nullptr, false);
  r.collectables = Make("Collectables", nullptr, false);
  r.adsLoad = Make("AdsLoad", r.hud, false);
  r.spinText = MakeText("SpinTime", r.hud);
  r.freeCashPanel = Make("FreeCashPanel", nullptr, false);
  for (int i = 0; i < 6; ++i)
    r.offers.push_back(Make("Offer" + std::to_string(i), r.freeCashPanel, false));

  // On foot.
  r.tps = Instantiate("ThirdPersonCharacter", Vector3(5, 0, -40), QuatIdentity());
  if (r.tps) r.tps->SetName("TpsCharacter");
  r.tpsCam = Make("TpsCam");
  auto* follow = r.tpsCam->AddComponent<ThirdPersonCamera>();
  if (r.tps) follow->target = r.tps->transform();
  r.tpsCanvas = Make("TpsCanvas");
  r.gameplayCamera = Make("GameplayCamera");
  r.gameplayCamera->AddComponent<CarCamera>();
  r.carPos = Make("CarPos");
  r.carPos->transform()->SetPosition({0, 0.6f, -40});
  r.carPos->transform()->SetEulerAngles({0, 90, 0});
  r.dummyParent = Make("DummyCars");
  for (int i = 0; i < 21; ++i) {
    // Only the first parked car starts active. They stand in a row 10 m apart, from x = 30 for
    // Dummy0 to x = 230 for Dummy20.
    GameObject* d = Make("Dummy" + std::to_string(i), r.dummyParent, i == 0);
    d->transform()->SetPosition({30.0f + 10.0f * static_cast<float>(i), 0, -200});
    Make("LeftMarker", d, false);
    r.dummyCars.push_back(d);
  }

  // Score, health, count-down.
  GameObject* scoreObject = Make("ScoreManager");
  r.score = scoreObject->AddComponent<ScoreManager>();
  r.score->ScoreText = r.scoreText;
  r.score->ScoreBG = r.scoreBG;
  r.score->TotalScoreText = r.totalText;
  r.score->ScoreMultiplierText = r.multiplierText;
  r.score->ScoreMultiplierimage = r.multiplierImage;
  r.health = Make("HealthManager")->AddComponent<HealthManager>();
  r.health->HealthBarFiller = r.healthBar;
  r.health->GameOverFlash = r.gameOverFlash;
  r.fuel = Make("Coll_Controller")->AddComponent<Coll_Controller>();
  // The component sits on its own active object, apart from the hidden panel it refers to, so it
  // can run while the panel is off. VideoAd and its reward panel are split in the same way.
  r.countdown = Make("FreeCash")->AddComponent<AutoAdWithSpin>();
  r.countdown->SpinTimeRemaining = o.spinTime;
  r.countdown->AdsLoad = r.adsLoad;
  r.countdown->FreeCashPanel = r.freeCashPanel;
  for (GameObject* offer : r.offers) r.countdown->MyOffers.push_back(offer);
  r.countdown->SpinTimeTxt = r.spinText;

  // Panels.
  r.pauseMenu = Make("PauseMenu", nullptr, false);
  r.pause = r.pauseMenu->AddComponent<pausemenu>();
  for (int i = 0; i < 3; ++i) {
    r.controlHighlights.push_back(Make("Highlight" + std::to_string(i), r.pauseMenu));
    // Same order as controlHighlights, so index i names the same highlight in both lists.
    r.pause->Btn_cnt.push_back(r.controlHighlights.back());
  }
  r.saveMe = Make("SaveMePopup", nullptr, false);
  r.result = Make("ResultScreen", nullptr, false);
  r.hscore = MakeText("HScore", r.result);
  r.endingCash = MakeText("EndingCash", r.result);
  r.topSpeed = MakeText("TopSpeed", r.result);
  r.doubleButton = Make("DoubleCoins", r.result);
  r.effect = Make("Effect", nullptr, false);
  r.resultCam = Make("ResultCam", nullptr, false);
  r.loading = Make("LoadingCanvas", nullptr, false);
  r.loading->AddComponent<LoadScene>()->loadingslider =
      Make("Bar", r.loading)->AddComponent<Image>();
  r.simpleLoading = Make("SimpleLoading", nullptr, false);
  r.rewardPanelObject = Make("RewardPanel", nullptr, false);
  r.rewardPanel = Make("VideoAd")->AddComponent<VideoAd>();
  r.rewardPanel->RewardPanel = r.rewardPanelObject;
  r.rewardText = MakeText("RewardText", r.rewardPanelObject);
  r.rewardPanel->Reward_text = r.rewardText;

  // Music and phone.
  if (!MusicPlayers::instance) {
    GameObject* m = Make("MusicPlayer");
    r.musicSource = m->AddComponent<AudioSource>();
    r.music = m->AddComponent<MusicPlayers>();
    r.music->source = r.musicSource;
  }
  r.phone = Make("Phone")->AddComponent<PhoneManager>();
  GameObject* point = Make("DeliveryPoint");
  point->transform()->SetPosition({-50, 0.6f, -300});
  point->transform()->SetEulerAngles({0, 180, 0});
  r.phone->transformToInstantiateProduct = point->transform();

  // The gameplay controller and the catalogue share an object.
  GameObject* managers = Make("GameManager");
  r.game = managers->AddComponent<MiniGameController>();
  r.holder = managers->AddComponent<CarsHolder>();
  // Entries are names that must match those given to RegisterCarModels, "Model0" to "Model9".
  for (int i = 0; i < 10; ++i) r.holder->cars.push_back(PrefabRef{"Model" + std::to_string(i)});
  r.game->SaveMePopup = r.saveMe;
  r.game->ResultScreen = r.result;
  r.game->effect = r.effect;
  r.game->cam = r.resultCam;
  r.game->HScore = r.hscore;
  r.game->EndingCashText = r.endingCash;
  r.game->TopSpeedScoreTxt = r.topSpeed;
  r.game->DoubleCoinsButton = r.doubleButton;
  r.game->PauseMenu = r.pauseMenu;
  r.game->TotalGamePlaycash = r.cashText;
  r.game->WheelCashcash = r.wheelCashText;
  r.game->LoadingCanvasObject = r.loading;
  r.game->SimpleLoading = r.simpleLoading;

  GameObject* controllerObject = Make("ScenesController");
  r.scenes = controllerObject->AddComponent<ScenesController>();
  ScenesController& s = *r.scenes;
  s.GameplayCanvasObject = r.hud;
  s.CarPos = r.carPos;
  s.GameplayCamera = r.gameplayCamera;
  s.ScoreManagerObject = scoreObject;
  // The timer options are set before the controller wakes, so it starts with the values the test
  // asked for.
  s.isTimerEnabled = o.timerEnabled;
  s.LevelTime = o.levelTime;
  s.Timer_txt = r.timerText;
  s.tmers_Active = r.timerPanel;
  s.objective_test = r.objectiveTimed;
  s.objective_FreeMode = r.objectiveFree;
  s.ResetButton = r.resetButton;
  s.TargetScoreText = r.targetScoreText;
  s.TartGetScore = r.tartGetScore;
  s.Env = r.env;
  s.Collectables = r.collectables;
  s.TpsCharacter = r.tps;
  s.TpsCam = r.tpsCam;
  s.TpsCanvas = r.tpsCanvas;
  s.CarStuff = r.carStuff;
  s.Fader = r.fader;
  for (GameObject* d : r.dummyCars) s.DummyCars.push_back(d);
  s.CarExitButton = r.exitButton;
  s.switchHoldButton = r.holdButton;
  s.DummyCarsParent = r.dummyParent;
  // The rig owns nothing. Its pointers are good only while the objects of this scene exist, so
  // fetch a new rig after a scene change.
  return r;
}

void InstallRigScenes(GameplayRig* out, RigOptions options) {
  RegisterCarModels();
  // The options are copied into the builder, but `out` is kept as a bare pointer and written on
  // every build, so it must outlive the build list. It may be null when the test does not need the
  // rig.
  SceneManager::SetBuildList({{"Garage", [](Scene&) {}}, {"MainGameScene", [out, options](Scene&) {
                                                            GameplayRig rig =
                                                                BuildGameplayRig(options);
                                                            if (out) *out = rig;
                                                          }}});
}

}  // namespace tv::test
