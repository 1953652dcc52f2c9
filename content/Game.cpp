#include "content/Game.h"

#include "content/scenes/AppLifetime.h"
#include "content/scenes/TestTrack.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "platform/character/TestCharacter.h"
#include "platform/traffic/TestTrafficCar.h"
#include "platform/vehicle/TestCar.h"

namespace tv {
namespace {
// The first scene holds the application-lifetime objects; nothing else builds them, so no stray
// copy (with a wipe switch set) can appear in another scene.
void BuildStartScene(Scene& scene) { BuildAppLifetimeObjects(scene); }

void BuildEmpty(Scene&) {}
}  // namespace

const std::vector<std::string>& GameSceneNames() {
  // The game's chain, then a development ground at the end so the chain's indices stay put.
  static const std::vector<std::string> names = {"Privacy", "Preload",       "MainMenu",
                                                 "Garage",  "MainGameScene", "OpenWorldNew",
                                                 "Stunt",   "Racing",        "TestTrack"};
  return names;
}

void InstallGame() {
  RegisterVehiclePrefabs();
  RegisterCharacterPrefabs();
  RegisterTrafficPrefabs();
  std::vector<BuildEntry> list;
  for (const std::string& name : GameSceneNames()) {
    SceneBuilder build = BuildEmpty;
    if (name == "Privacy") build = BuildStartScene;
    if (name == "TestTrack") build = BuildTestTrack;
    list.push_back({name, build});
  }
  SceneManager::SetBuildList(std::move(list));
}

void StartGame() { SceneManager::LoadScene(0); }

}  // namespace tv
