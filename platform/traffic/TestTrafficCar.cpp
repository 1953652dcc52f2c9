/*
 * Builds the traffic car in code, so that spawning by the name "TrafficCar" gives a complete car
 * without a prefab file. The registered factory calls the builder, which puts the body, its two
 * boxes and four wheel children together and adds the driving component last.
 */
#include "platform/traffic/TestTrafficCar.h"

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "platform/traffic/TrafficCar.h"
#include "platform/vehicle/WheelCollider.h"

namespace tv {

GameObject* BuildTrafficCar(Transform* parent) {
  World::ConstructionScope scope;
  GameObject* car = GameObject::Create("TrafficCar", parent);
  car->SetTag("Traffic");
  auto* rb = car->AddComponent<Rigidbody>();
  rb->SetMass(1000);
  rb->SetCenterOfMass({0, 0.45f, 0});
  auto* body = car->AddComponent<BoxCollider>();
  body->SetSize({1.8f, 1.0f, 4.2f});
  body->SetCenter({0, 0.85f, 0});
  auto* trigger = car->AddComponent<BoxCollider>();
  // Shares its centre with the solid box and reaches 0.1 m beyond it on every side.
  trigger->SetSize({2.0f, 1.2f, 4.4f});
  trigger->SetCenter({0, 0.85f, 0});
  trigger->SetIsTrigger(true);
  struct Mount {
    const char* name;
    float x, z;
  };
  // The sign of z matters: TrafficCar::Start takes wheels with positive local z as the front ones,
  // which steer; the others drive.
  for (Mount m : {Mount{"FL", -0.8f, 1.3f}, Mount{"FR", 0.8f, 1.3f}, Mount{"RL", -0.8f, -1.3f},
                  Mount{"RR", 0.8f, -1.3f}}) {
    GameObject* w = GameObject::Create(m.name, car->transform());
    w->transform()->SetLocalPosition({m.x, 0.68f, m.z});
    auto* wc = w->AddComponent<WheelCollider>();
    wc->SetRadius(0.34f);
    wc->SetSuspensionDistance(0.3f);
  }
  car->AddComponent<TrafficCar>();
  return car;
}

void RegisterTrafficPrefabs() {
  Prefabs::Register("TrafficCar", [](Transform* parent) { return BuildTrafficCar(parent); });
}

}  // namespace tv
