#pragma once

namespace tv {

class GameObject;
class Transform;

// A traffic car: 1,000 kg on four wheel colliders, tagged "Traffic", with its solid body and a
// slightly larger trigger on its root (the root hears who touches it).
GameObject* BuildTrafficCar(Transform* parent = nullptr);

// Registers the package's blueprints ("TrafficCar").
void RegisterTrafficPrefabs();

}  // namespace tv
