#pragma once

namespace tv {

class GameObject;
class Transform;

// A walking character for tests and the QA lab: capsule 1.8 m tall, kinematic body, tagged
// "Player", feet at its origin.
GameObject* BuildTestCharacter(Transform* parent = nullptr);

// Registers the package's blueprints ("ThirdPersonCharacter").
void RegisterCharacterPrefabs();

}  // namespace tv
