#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Statics.h"

namespace tv {

class CustomCamera;

// The body-kit screen: opens one category of the catalogues at a time on the car being
// customized, and keeps the catalogues' progress in their files in the data folder.
class CarCustomization : public MonoBehaviour {
  TV_CLASS(CarCustomization, MonoBehaviour)
 public:
  static void Reflect(Reflector<CarCustomization>& r);
  static inline Ref<CarCustomization> instance;

  Ref<GameObject> PlayerCars;         // the car being customized
  std::vector<Ref<GameObject>> Cams;  // one camera object per category
  Ref<CustomCamera> Cam;              // the customization camera
  Ref<GameObject> ButtonsParent;      // the category buttons
  Ref<GameObject> Scroll;             // the item list
  int Selection = 0;
  bool SwitchButton = false;  // the rim button shows rim colours instead of wheels

  void Awake() override;

  void SelectRim() { SwitchCameraMovment(true, 0); }
  void ChangeColor() { SwitchCameraMovment(true, 1); }
  void ChangeSpoiler() { SwitchCameraMovment(true, 2); }
  void ChangeTrailLight() { SwitchCameraMovment(true, 4); }
  void ChangeSmokeColor() { SwitchCameraMovment(true, 5); }
  void ChangeNeoColor() { SwitchCameraMovment(true, 6); }
  void RimColor();
  void BackBtn();
  void FindPlayer();
  void Save();
  void Load();
  void SwitchCameraMovment(bool open, int n);
  // Registered one-argument form: open category n.
  void OpenCategory(int n) { SwitchCameraMovment(true, n); }
};

}  // namespace tv
