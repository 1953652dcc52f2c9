#pragma once

namespace tv {

class GameObject;
class Transform;

// A complete drivable car for tests and the QA lab: 1,200 kg, rear-wheel drive, four wheel
// colliders, tyre smoke, its root tagged "Player" with the one chassis collider on it.
GameObject* BuildTestCar(Transform* parent = nullptr);

// Registers the package's blueprints ("TestCar").
void RegisterVehiclePrefabs();

}  // namespace tv
