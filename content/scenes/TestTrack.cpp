/*
 * Lays out the scene by hand, one object after another, with no layout file behind it. The order
 * follows the references: the car comes before the camera, which needs its CarController, and the
 * camera before the traffic spawner, which takes the camera's transform as its reference. Heights
 * count from the ground box, whose top is at y 0.
 */
#include "content/scenes/TestTrack.h"

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "platform/character/ThirdPersonCharacter.h"
#include "platform/traffic/TrafficLane.h"
#include "platform/traffic/TrafficSpawner.h"
#include "platform/vehicle/CarCamera.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/TestCar.h"

namespace tv {
namespace {
GameObject* StaticBox(const char* name, const Vector3& pos, const Vector3& size) {
  GameObject* go = GameObject::Create(name);
  go->transform()->SetPosition(pos);
  go->AddComponent<BoxCollider>()->SetSize(size);
  return go;
}
}  // namespace

void BuildTestTrack(Scene&) {
  // One metre thick and centred at -0.5, which puts the top face at y 0; the wall, 3 m high and
  // centred at 1.5, stands on it.
  StaticBox("Ground", {0, -0.5f, 0}, {2000, 1, 2000});
  StaticBox("Wall", {0, 1.5f, 300}, {40, 3, 1});

  // A loop 800 m long, well off the car's start line, for the traffic.
  GameObject* lane = GameObject::Create("TrafficLane");
  lane->transform()->SetPosition({-60, 0, 0});
  auto* l = lane->AddComponent<TrafficLane>();
  l->loop = true;
  const Vector3 corners[] = {{0, 0, -150}, {0, 0, 150}, {-100, 0, 150}, {-100, 0, -150}};
  int n = 0;
  for (const Vector3& c : corners) {
    GameObject* p = GameObject::Create("Point" + std::to_string(n++), lane->transform());
    // Local to the lane object, so the long sides run at x -60 and -160 in the world.
    p->transform()->SetLocalPosition(c);
  }

  GameObject* car = Instantiate("TestCar", Vector3(0, 0.6f, 0), QuatIdentity());
  car->SetName("PlayerCar");
  auto* controller = car->GetComponent<CarController>();

  GameObject* cam = GameObject::Create("CarCamera");
  cam->SetTag("MainCamera");
  cam->AddComponent<Camera>();
  cam->AddComponent<CarCamera>()->SetTarget(controller);

  GameObject* spawner = GameObject::Create("TrafficSpawner");
  auto* ts = spawner->AddComponent<TrafficSpawner>();
  ts->maxCars = 6;
  ts->SetReferenceCamera(cam->transform());

  GameObject* walker = Instantiate("ThirdPersonCharacter", Vector3(8, 0, 0), QuatIdentity());
  if (walker) walker->SetName("Walker");
}

}  // namespace tv
