#pragma once
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "game/driving/CollisionDetectionToughness.h"
#include "game/driving/HealthManager.h"
#include "game/garage/CarBodiesHolder.h"
#include "game/profile/PlayerInventory.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/TestCar.h"
#include "tests/testkit/TestWorld.h"

namespace tv::test {

// A flat ground, the test car with its intact and wrecked bodies and a crash sensor band, the
// profile, and the health HUD. Time goes by in physics steps.
struct DrivingRig {
  TestWorld tw;
  GameObject* ground = nullptr;
  GameObject* carObject = nullptr;
  CarController* car = nullptr;
  Rigidbody* rb = nullptr;
  CarBodiesHolder* bodies = nullptr;
  GameObject* sensor = nullptr;
  PlayerInventory* inventory = nullptr;
  HealthManager* health = nullptr;
  Image* bar = nullptr;
  Animator* barAnim = nullptr;

  DrivingRig() {
    World::ConstructionScope scope;
    ground = GameObject::Create("Ground");
    ground->transform()->SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->SetSize({4000, 1, 4000});

    carObject = BuildTestCar(nullptr);
    car = carObject->GetComponent<CarController>();
    rb = carObject->GetComponent<Rigidbody>();
    GameObject* normal = GameObject::Create("Normal", carObject->transform());
    GameObject* damaged = GameObject::Create("Damaged", carObject->transform());
    damaged->SetActive(false);
    bodies = carObject->AddComponent<CarBodiesHolder>();
    bodies->NormalBody = normal;
    bodies->DamagedBody = damaged;
    // The sensor band: a little wider and longer than the chassis, from 0.7 m to 1.2 m up, so
    // the ground, kerbs and landings never reach it and walls, poles and traffic do.
    sensor = GameObject::Create("CrashSensor", carObject->transform());
    auto* band = sensor->AddComponent<BoxCollider>();
    band->SetSize({1.9f, 0.5f, 4.3f});
    band->SetCenter({0, 0.95f, 0});
    sensor->AddComponent<CollisionDetectionToughness>();

    GameObject* profile = GameObject::Create("PlayerInventory");
    inventory = profile->AddComponent<PlayerInventory>();

    GameObject* hud = GameObject::Create("HealthHud");
    GameObject* barObject = GameObject::Create("HealthBar", hud->transform());
    bar = barObject->AddComponent<Image>();
    barAnim = barObject->AddComponent<Animator>();
    health = hud->AddComponent<HealthManager>();
    health->HealthBarFiller = bar;
    health->GameOverFlash = Hidden("GameOverFlash", hud);
    health->RepairPanel = Hidden("RepairPanel", hud);
    health->failPanel = Hidden("failPanel", hud);
    health->NotEnough = Hidden("NotEnough", hud);
  }

  static GameObject* Hidden(const std::string& name, GameObject* parent) {
    GameObject* g = GameObject::Create(name, parent->transform());
    g->SetActive(false);
    return g;
  }

  void Start() { Steps(100); }  // the car settles on its wheels; everything has started
  void Steps(int n) { tw.StepFrames(n, Time::fixedDeltaTime); }
  void Seconds(float s) { tw.StepSeconds(s, Time::fixedDeltaTime); }
  void SetCash(int cash) { inventory->UpdateCash(cash - inventory->GetCash()); }
  // Puts the car moving straight ahead at a speed, as if driven there.
  void Moving(float kmh) {
    rb->SetVelocity(carObject->transform()->forward() * (kmh / 3.6f));
    car->gasInput = 0;
  }
};

}  // namespace tv::test
