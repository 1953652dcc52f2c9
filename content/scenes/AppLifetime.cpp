#include "content/scenes/AppLifetime.h"

#include "content/ContentData.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/SceneManager.h"
#include "game/profile/PlayerInventory.h"

namespace tv {

void BuildAppLifetimeObjects(Scene& scene) {
  // The first scene may be built again in the same run (a restart to the start screen). The live
  // objects already hold the run's state; a new profile copy would only wipe the store again when
  // its switch is set, so nothing is built twice.
  if (PlayerInventory::Instance) return;
  const auto path = ContentFolder() / "scenes" / "AppLifetime.json";
  scenefile::Json doc;
  if (!scenefile::ReadFile(path, doc)) return;
  World::ConstructionScope scope;  // placed in `scene` before anything wakes
  for (GameObject* go : scenefile::BuildScene(doc, "scenes/AppLifetime.json"))
    if (go->scene() != &scene) SceneManager::MoveGameObjectToScene(go, &scene);
}

}  // namespace tv
