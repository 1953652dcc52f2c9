#pragma once
#include "engine/core/Component.h"

namespace tv {

class Transform;

// The garage's part buttons: the showcase camera stops roaming and turns to a part; the main car
// button turns it back and lets it roam again 2 s later.
class TargetChanger : public MonoBehaviour {
  TV_CLASS(TargetChanger, MonoBehaviour)
 public:
  static void Reflect(Reflector<TargetChanger>& r);

  Ref<Transform> Tyre, Headlight, Spoiler, Plate, MainCar;

  void TyreBtn() { LookAt(Tyre); }
  void HeadlightBtn() { LookAt(Headlight); }
  void SpoilerBtn() { LookAt(Spoiler); }
  void PlateBtn() { LookAt(Plate); }
  void MainCarBtn();
  void doThis();

 private:
  void LookAt(const Ref<Transform>& part);
};

}  // namespace tv
