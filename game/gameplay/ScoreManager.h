#pragma once
#include "engine/core/Component.h"
#include "engine/core/Statics.h"
#include "engine/math/MathTypes.h"

namespace tv {

class Text;

// Turns sliding into score: a running drift score grows every frame with the car's speed while
// it slides fast enough, and is banked (times the multiplier) into the run's total once the car
// has stopped drifting for a while. A hard hit wipes the drift in progress.
class ScoreManager : public MonoBehaviour {
  TV_CLASS(ScoreManager, MonoBehaviour)
 public:
  static void Reflect(Reflector<ScoreManager>& r);
  static inline Ref<ScoreManager> instance;

  Ref<GameObject> PlayerCar;    // set by the scene set-up at every spawn
  float DriftAngleOffset = 30;  // degrees between heading and travel, strictly more
  float DriftSpeed = 80;        // km/h, at least
  float TimeoutThreshold = 3;   // seconds off a drift before banking
  Ref<Text> ScoreText;          // "<n> M"
  Ref<GameObject> ScoreBG;
  Ref<Text> TotalScoreText;       // carries an animator: "Scale" / "DeScale"
  Ref<Text> ScoreMultiplierText;  // "X<n>", empty at 1; carries an animator too
  Ref<GameObject> ScoreMultiplierimage;

  int ScoreCounter = 0;
  int ScoreMultiplier = 1;
  int TotalScoreCounter = 0;
  float ScoreCounterTimeout = 0;
  bool StartCounterTimeout = false;
  bool isDrifting = false;
  bool DriftPenalty = false;

  void Awake() override;
  void Update() override;

  void EndCounting();
  void DropScore();
  void IncreaseMultiplier();
  void ReturnTotalScoreScale();
  void ReturnToNormalAnimation();
  void ReturnDriftPenalty();

  // Degrees (0..180) between heading and travel on the ground plane; 0 when either is nil.
  static float DriftAngle(const Vector3& forward, const Vector3& velocity);

 private:
  void Bank();
  static void Pulse(Text* text, bool out);
};

}  // namespace tv
