#pragma once
#include "engine/core/Component.h"

namespace tv {

class AdManager;
class GameObject;
class Transform;

// A damped chase camera behind its target; it waits for setBool before moving.
class CameraController : public MonoBehaviour {
  TV_CLASS(CameraController, MonoBehaviour)
 public:
  static void Reflect(Reflector<CameraController>& r);

  Ref<Transform> target;
  float distance = 5;
  float height = 2;
  float rotationDamping = 3;
  float heightDamping = 2;
  bool StartCam = false;
  Ref<GameObject> player;
  Ref<AdManager> handler;

  void Start() override;
  void LateUpdate() override;
  void MyPlayer();
  void setBool(bool Cam);
  void ok();
  void Controlable() {}
};

}  // namespace tv
