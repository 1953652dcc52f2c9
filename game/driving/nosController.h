#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Statics.h"

namespace tv {

class DriveButton;
class Camera;
class Button;
class Text;
class Image;
class CarController;

// The nitro stock ("nitro" preference) and the nitro button. A burn holds gas and nitro pressed
// until the car's reservoir is nearly drained; the gauge step below ends it. The reservoir is the
// car's: a full one lasts about four seconds at full boost and refills slowly (2.5 a second, after
// two seconds off the boost), so a burn is a short kick and charges are what the player spends.
class nosController : public MonoBehaviour {
  TV_CLASS(nosController, MonoBehaviour)
 public:
  static void Reflect(Reflector<nosController>& r);
  static inline Ref<nosController> instance;

  Ref<DriveButton> gasBtn, nosBtn;
  Ref<Camera> Cam;  // its PostProcessing is on during a burn
  Ref<GameObject> WindEffect;
  Ref<Button> nos;
  Ref<GameObject> adbtn;
  Ref<Text> nosvalue;
  bool OneShot = false;

  void Start() override;
  void Update() override;

  void Boost();
  void nosPressed();
  void nosReleased();
  void NitroAdd();
  void NitroAfterAd();

  // The nitro gauge, run every frame by the gameplay controller after its cash refresh, with its
  // current car, its nitro button, its gauge image and its trails.
  static void NitroGaugeStep(CarController* carController, DriveButton* nitroButton,
                             Image* FillableNitro, const std::vector<Ref<GameObject>>& trials);
};

}  // namespace tv
