#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Statics.h"
#include "engine/math/MathTypes.h"

namespace tv {

class Text;
class Camera;
class DriveButton;
class TrafficSpawner;
class CarController;

// Sets a gameplay scene up for the chosen mode: the career spawns the car and drives at once;
// the on-foot modes start the player walking beside a parked copy of the chosen car. Also every
// later switch between walking and driving, the optional level timer and a cash video.
class ScenesController : public MonoBehaviour {
  TV_CLASS(ScenesController, MonoBehaviour)
 public:
  static void Reflect(Reflector<ScenesController>& r);
  static inline Ref<ScenesController> Instance;

  Ref<GameObject> GameplayCanvasObject;  // the driving HUD, with a canvas group
  Ref<GameObject> CarPos;                // where the car stands in the on-foot modes
  Ref<GameObject> GameplayCamera;        // carries the car camera
  Ref<GameObject> ScoreManagerObject;
  Ref<GameObject> tempCar;  // the spawned player car
  int minutes = 0;
  int seconds = 0;
  std::string time;
  bool isTimerEnabled = false;
  bool TimerPaused = false;
  float LevelTime = 0;  // seconds left, whole
  Ref<Text> Timer_txt;
  Ref<GameObject> tmers_Active;
  Ref<GameObject> objective_test;
  Ref<GameObject> objective_FreeMode;
  Ref<GameObject> ResetButton, TargetScoreText, TartGetScore;
  Ref<GameObject> Env;
  Ref<GameObject> Collectables;
  Ref<GameObject> TpsCharacter, TpsCam, TpsCanvas;
  Ref<GameObject> CarStuff;
  Ref<GameObject> Fader;
  std::vector<Ref<GameObject>> DummyCars;  // parked copies, indexed like CarIndex
  Ref<GameObject> CarExitButton;
  Ref<DriveButton> switchHoldButton;
  bool isTPSChar = false;
  Ref<GameObject> DummyCarsParent;
  Ref<TrafficSpawner> My_spawner;
  Ref<Camera> CharCam, CarCam;

  void Awake() override;
  void Start() override;

  void SetControls(bool isCar);
  void SetControlNew(bool isCar);
  void SpawnMode();
  Routine DelayCarEnable(float delay, bool isEnable);
  void GameTimer();
  void ChangeAlphaofCanves();
  void DelayedAttachments();
  void WatchAd();
  void Rew();
  void ok();
  void SetTrafficTarget();
  void SetTrafficTargetChar();

 private:
  void CareerSetUp();
  void OnFootSetUp(int mode);
  void EnterCar(bool summoned);
  void LeaveCar();
  GameObject* SpawnCar(int index, const Vector3& position, const Quaternion& rotation);
  GameObject* DummyAt(int index) const;
  void HandCarOver(GameObject* car);
  void SetFollowBehind(bool on);
};

}  // namespace tv
