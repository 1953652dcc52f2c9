#pragma once
#include "engine/core/Component.h"
#include "engine/core/Statics.h"

namespace tv {

class Image;
class UIParticle;
class CarController;

// Fuel and the road-side pick-ups: watches the player car's tank, opens the refill panel when it
// runs dry, and pays the small or doubled reward of each pick-up offer. The tank and its burn are
// the car's own: 62 litres, a trickle at idle and up to about a quarter litre a second flat out,
// so a full tank lasts a few minutes of hard driving. A refill always fills to 100 whatever the
// capacity, and a small fuel pick-up adds 20 on top, unclamped, as the rewards are written.
class Coll_Controller : public MonoBehaviour {
  TV_CLASS(Coll_Controller, MonoBehaviour)
 public:
  static void Reflect(Reflector<Coll_Controller>& r);
  static inline Ref<Coll_Controller> Instance;

  Ref<GameObject> NosBtn, CoinBtn, fuelBtn;  // the offer buttons (each a DoubleRewardButton)
  Ref<GameObject> FuelReFillPanel;
  Ref<GameObject> NotEnough;
  Ref<UIParticle> CoinAddEffect, NosAddEffect, FuelAddEffect;
  Ref<Image> FuelFillImage;
  Ref<CarController> Player;
  bool OnetimeFill = false;
  bool Coll_fuel = false, Coll_Cash = false, Coll_Nos = false;

  void Awake() override;
  void Update() override;

  void FuelPanel();
  void CoinPanel();
  void NosPanel();
  void FuelAddition();
  void CoinAddition();
  void NosAddition();
  void FuelAfterAd();
  void CoinAfterAd();
  void NosAfterAd();
  void FuelSingle();
  void CoinSingle();
  void NosSingle();
  void FuelRefillOnCash();
  void fuelPanelOffLevelFail();
  void FreeCashOnAd();
  void FreeCashAfterAd();
  void FuelRefillPanelActive();
  void Off();

 private:
  CarController* TakePlayer();
};

}  // namespace tv
