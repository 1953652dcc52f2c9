#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Statics.h"

namespace tv {

class AudioSource;
class Button;
class ParticleSystem;
class Text;
class TimerForSpin;
class WheelPart;

// The prize wheel of the main menu. A spin costs one available spin ("SpinAvail") or a rewarded
// video; the wheel turns with an eased motion to an angle drawn from the engine's random
// generator and pays the sector that last passed the pointer. Three sectors are special: "Duck"
// pays nothing, "Double Reward" adds two spins, "Free Spin" one.
class FortuneWheel : public MonoBehaviour {
  TV_CLASS(FortuneWheel, MonoBehaviour)
 public:
  static void Reflect(Reflector<FortuneWheel>& r);
  static inline Ref<FortuneWheel> Instance;
  // The single wheel, looked up in the loaded scenes (its panel may be hidden) on first use.
  static FortuneWheel* Get();

  Ref<Button> spinButton;
  Ref<Text> coinsText;
  Ref<Text> selectedText;
  Ref<TimerForSpin> timer4Spin;
  std::string GameCurrencyKey = "COINS_COUNT";
  Ref<Transform> wheelToRotate;
  Ref<Transform> wheelPartsParent;
  Ref<ParticleSystem> winParticles;
  int _selectReward = 0;
  int cost = 0;
  std::vector<Ref<AudioSource>> audSource;
  std::vector<Ref<WheelPart>> wheelParts;
  bool spinning = false;
  float anglePerReward = 0;
  Ref<GameObject> Ad;
  Ref<GameObject> backbtn;
  Ref<Text> remainigs;
  bool Gameplay = false;

  int SelectedReward() const { return _selectReward; }
  void SetSelectedReward(int v);

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

  void onClickSpinNow();
  void SpinAfterAd();
  void Spin1();
  void StartSpin();
  Routine RotateWheel(float time, float maxAngle);
  Routine ShowHideParticles();
  void GivePrize();
  Routine CountUp(Ref<Text> l, int targetValue, int startingValue);
  void ChangeAdStatus();
  void PlayHitClip();
  void True();
  void False();

 private:
  void Create();
  void MirrorCash();
  int Prize(int index) const;
  std::string Formatted(int v) const;
  bool created_ = false;
};

}  // namespace tv
