/*
 * Builds a four-wheeled car in code and offers it as a prefab. The root carries the rigid body,
 * the chassis box and the controller, while each wheel is a child object whose collider looks
 * upwards for that body.
 */
#include "platform/vehicle/TestCar.h"

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/TyreSmoke.h"
#include "platform/vehicle/WheelCollider.h"

namespace tv {

GameObject* BuildTestCar(Transform* parent) {
  World::ConstructionScope scope;  // every field set before anything wakes
  GameObject* car = GameObject::Create("TestCar", parent);
  car->SetTag("Player");
  // The root sits at ground level under the car; the body rides 0.35 m up.
  auto* rb = car->AddComponent<Rigidbody>();
  rb->SetMass(1200);
  rb->SetAngularDrag(0.05f);
  rb->SetCenterOfMass({0, 0.45f, 0.05f});
  auto* body = car->AddComponent<BoxCollider>();
  body->SetSize({1.8f, 0.9f, 4.2f});
  body->SetCenter({0, 0.8f, 0});

  struct Mount {
    const char* name;
    float x, z;
  };
  for (Mount m : {Mount{"FL", -0.8f, 1.35f}, Mount{"FR", 0.8f, 1.35f}, Mount{"RL", -0.8f, -1.3f},
                  Mount{"RR", 0.8f, -1.3f}}) {
    GameObject* w = GameObject::Create(m.name, car->transform());
    // The sign of x matters beyond placement: WheelCollider::GetWorldPose tells the sides apart by
    // it when it applies camber.
    w->transform()->SetLocalPosition({m.x, 0.68f, m.z});
    GameObject* model = GameObject::Create("Model", w->transform());
    auto* wc = w->AddComponent<WheelCollider>();
    wc->SetRadius(0.34f);
    wc->SetSuspensionDistance(0.3f);
    // The model is a child and not the wheel object itself, because LateUpdate moves it with the
    // suspension while the mount is measured from the wheel object's own position.
    wc->wheelModel = model->transform();
  }
  GameObject* com = GameObject::Create("COM", car->transform());
  // The same point as the body's centre of mass above, so change both together.
  com->transform()->SetLocalPosition({0, 0.45f, 0.05f});

  auto* cc = car->AddComponent<CarController>();
  cc->COM = com->transform();
  car->AddComponent<TyreSmoke>();
  return car;
}

void RegisterVehiclePrefabs() {
  Prefabs::Register("TestCar", [](Transform* parent) { return BuildTestCar(parent); });
}

}  // namespace tv
