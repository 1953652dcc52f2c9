#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Statics.h"
#include "engine/math/MathTypes.h"

namespace tv {

class Text;
class Image;
class Scene;
class CarController;
class DriveButton;
class AdManager;

// Runs a gameplay scene from its first frame until the player leaves it: cash displays, pause,
// the settlement of a run into cash and the result screen, the second chance and the cash
// multipliers, and the exits (next level, restart, garage, main menu).
class MiniGameController : public MonoBehaviour {
  TV_CLASS(MiniGameController, MonoBehaviour)
 public:
  static void Reflect(Reflector<MiniGameController>& r);
  static inline Ref<MiniGameController> Instance;

  Ref<GameObject> SaveMePopup;
  Ref<GameObject> ResultScreen;
  Ref<GameObject> effect, cam;
  Ref<Text> HScore, EndingCashText, TopSpeedScoreTxt;
  int EndingScore = 0;
  int EndingCash = 0;
  bool isSecondChanceConsumed = false;
  Ref<GameObject> DoubleCoinsButton;
  Ref<GameObject> PauseMenu;
  Ref<Text> TotalGamePlaycash, WheelCashcash;
  Ref<CarController> carController;
  Ref<GameObject> player;
  Ref<GameObject> LoadingCanvasObject;
  Ref<GameObject> SimpleLoading;
  tv::Scene* m_scene = nullptr;  // not a registry value; Scene holds its name
  std::string Scene;
  Ref<DriveButton> nitroButton;
  Ref<Image> FillableNitro;
  std::vector<Ref<GameObject>> trials;
  Ref<AdManager> AdsHandler;
  Ref<Text> TargetScore;

  void Awake() override;
  void Start() override;
  void Update() override;

  void UpdateGamePlayCash();
  void MyPlayer();
  void DisplayPauseMenu();
  void pause();
  void RemovePauseMenu();
  void GameOver();
  void FinalGameOver();
  void DelayedSaveMeOrResultPopup();
  void AdsOverGame();
  void DelayedResultScreenDisplay();
  void ValuesReset();
  void SecondChance();
  void SecondChanceVideoSuccess();
  void DoubleCoins();
  void DoubleCoinsSuccess();
  void _two_x();
  void _three_x();
  void _Four_x();
  void nextbtn();
  void ReturnToGarage();
  void ReturnToMainMenu();
  void RestartGame();
  void HideMed();
  void ReturnMusic();

  // The pause panel is up: the level timer and the car are held meanwhile.
  bool PausePanelShown() const;

 private:
  void ShowLoading(const std::string& sceneName);
  void Multiply(int factor);
  Routine ReturnHomeAfterRealSeconds();
  void HoldCar(bool hold);
  static CarController* PlayerTaggedCar();

  Ref<CarController> heldCar_;  // the car the pause panel stopped, with its motion
  Vector3 heldVelocity_{0, 0, 0}, heldSpin_{0, 0, 0};
};

}  // namespace tv
