/*
 * Assembles a walking character in code and registers the same builder as a prefab, so both ways
 * give the same object.
 */
#include "platform/character/TestCharacter.h"

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/World.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "platform/character/ThirdPersonCharacter.h"

namespace tv {

GameObject* BuildTestCharacter(Transform* parent) {
  World::ConstructionScope scope;
  GameObject* go = GameObject::Create("ThirdPersonCharacter", parent);
  go->SetTag("Player");
  auto* rb = go->AddComponent<Rigidbody>();
  rb->SetIsKinematic(true);
  rb->SetMass(70);
  auto* cap = go->AddComponent<CapsuleCollider>();
  cap->SetRadius(0.3f);
  cap->SetHeight(1.8f);
  // Half of the 1.8 height, which puts the capsule's lower end at y = 0, level with the feet.
  cap->SetCenter({0, 0.9f, 0});
  // Comes after the body and the collider because its Awake looks up both.
  go->AddComponent<ThirdPersonCharacter>();
  return go;
}

void RegisterCharacterPrefabs() {
  Prefabs::Register("ThirdPersonCharacter",
                    [](Transform* parent) { return BuildTestCharacter(parent); });
}

}  // namespace tv
