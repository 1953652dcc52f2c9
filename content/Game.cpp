#include "content/Game.h"

#include "content/scenes/AppLifetime.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"

namespace tv {
namespace {
// The first scene holds the application-lifetime objects; nothing else builds them, so no stray
// copy (with a wipe switch set) can appear in another scene.
void BuildStartScene(Scene& scene) { BuildAppLifetimeObjects(scene); }

void BuildEmpty(Scene&) {}
}  // namespace

const std::vector<std::string>& GameSceneNames() {
  static const std::vector<std::string> names = {"Privacy", "Preload",       "MainMenu",
                                                 "Garage",  "MainGameScene", "OpenWorldNew",
                                                 "Stunt",   "Racing"};
  return names;
}

void InstallGame() {
  std::vector<BuildEntry> list;
  for (const std::string& name : GameSceneNames())
    list.push_back(
        {name, name == "Privacy" ? SceneBuilder(BuildStartScene) : SceneBuilder(BuildEmpty)});
  SceneManager::SetBuildList(std::move(list));
}

void StartGame() { SceneManager::LoadScene(0); }

}  // namespace tv
