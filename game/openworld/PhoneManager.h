#pragma once
#include "engine/core/Component.h"
#include "engine/core/Statics.h"

namespace tv {

class AdManager;

// The open world's phone: its car page summons one of eleven vehicles beside the walking
// character for a rewarded video, when there is room ahead and to the right of it.
class PhoneManager : public MonoBehaviour {
  TV_CLASS(PhoneManager, MonoBehaviour)
 public:
  static void Reflect(Reflector<PhoneManager>& r);
  static inline Ref<PhoneManager> instance;

  Ref<GameObject> mainScreen;  // asks the player to watch a video
  Ref<GameObject> MainMenuPhone;
  Ref<GameObject> CarPanel;
  Ref<GameObject> PetPanel;
  Ref<GameObject> ChangePostion;  // "no room here"
  // Where a summoned vehicle appears: a child of the character, ahead and to its right.
  Ref<Transform> transformToInstantiateProduct;
  Ref<Transform> realPlayer;
  int tempInt = 0;
  Ref<AdManager> AdsHandler;

  void Start() override;

  void pHONEoN();
  void pHONEoFF();
  void CarClicked(int num);
  void CallSingleCarOrBike();
  bool CanSpawnHere();
  void cALL();
  void CreateHeli();
  void CreateNow();
  void DisableWannaWatch();
  void showAd();

 private:
  // The delivery point's place beside the character, as the scene set it.
  Vector3 pointLocalPosition_{0, 0, 0};
  Quaternion pointLocalRotation_{1, 0, 0, 0};
  bool pointPoseKnown_ = false;
};

}  // namespace tv
