#include "content/Game.h"

#include <fmt/format.h>

#include "content/ContentData.h"
#include "content/CourseBuilder.h"
#include "content/scenes/AppLifetime.h"
#include "content/scenes/GarageCars.h"
#include "content/world/CircuitBuilder.h"
#include "engine/core/World.h"
#include "engine/io/Debug.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/scene/AssetCatalog.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/SceneManager.h"
#include "game/gameplay/AutoDriver.h"
#include "game/gameplay/TrackGenerator.h"
#include "game/garage/CustomizationCatalogue.h"

namespace tv {
namespace {
void BuildSceneFile(const std::string& name) {
  scenefile::Json doc;
  const auto path = ContentFolder() / "scenes" / (name + ".json");
  if (!scenefile::ReadFile(path, doc)) return;  // one error line; the scene stays empty
  scenefile::BuildScene(doc, "scenes/" + name + ".json");
}
}  // namespace

const std::vector<std::string>& GameSceneNames() {
  // Read once: the list is part of the shipped content and callers keep references to it.
  static const std::vector<std::string> names =
      scenefile::ReadBuildList(ContentFolder() / "scenes" / "build.json");
  return names;
}

void InstallGame() {
  RegisterResourceAssetTypes();
  LoadAssetFolder(ContentFolder() / "assets");
  scenefile::RegisterPrefabFolder(ContentFolder() / "prefabs");
  RegisterGarageCars();  // the car models, from the catalogue's data file
  customization::RegisterCatalogues(LoadContentData("customization.json"));  // the body kits
  std::vector<BuildEntry> list;
  const std::vector<std::string> names = GameSceneNames();
  for (size_t i = 0; i < names.size(); ++i) {
    const std::string name = names[i];
    // The first scene holds the application-lifetime objects; nothing else builds them, so no
    // stray copy (with a wipe switch set) can appear in another scene.
    if (i == 0)
      list.push_back({name, [name](Scene& s) {
                        BuildAppLifetimeObjects(s);
                        BuildSceneFile(name);
                      }});
    else
      list.push_back({name, [name](Scene&) { BuildSceneFile(name); }});
  }
  SceneManager::SetBuildList(std::move(list));
  // The autopilot follows the centre line of the course that is loaded (one per career level).
  // On the race circuit it drives one lap from behind the start line.
  AutoDriver::CourseLine = [] {
    if (const CourseBuilder* course = FindObjectOfType<CourseBuilder>())
      return course->CentreLine();
    if (const CircuitBuilder* circuit = FindObjectOfType<CircuitBuilder>())
      return circuit->LapLine();
    // The endless straight: its line runs down the middle from the start wall to past the finish.
    if (const TrackGenerator* track = FindObjectOfType<TrackGenerator>())
      if (const Transform* finish = track->transform->Find("Finish")) {
        const Transform* t = track->transform;
        return std::vector<Vector3>{t->TransformPoint({0, 0, -10}),
                                    t->TransformPoint({0, 0, finish->localPosition().z + 40})};
      }
    return std::vector<Vector3>{};
  };
  // Each career level's course has its own tuning of the autopilot (career/autopilot.json, by
  // level number); other modes drive on the defaults.
  AutoDriver::CourseTuning = [] {
    if (PlayerPrefs::GetInt("Mode", 0) != 1) return AutoDriver::Tuning{};
    const std::string level = std::to_string(PlayerPrefs::GetInt("levelNo", 0) + 1);
    const auto data = LoadContentData("career/autopilot.json");
    const auto levels = data.find("levels");
    if (levels == data.end() || !levels->is_object()) return AutoDriver::Tuning{};
    const auto entry = levels->find(level);
    if (entry == levels->end()) return AutoDriver::Tuning{};
    return AutoDriver::TuningFrom(*entry, "career/autopilot.json level " + level);
  };
}

void StartGame() { SceneManager::LoadScene(0); }

}  // namespace tv
