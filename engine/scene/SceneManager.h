#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tv {

class Scene;
class GameObject;

enum class LoadSceneMode { Single, Additive };

// Progress of an asynchronous load or unload. Held at 0.9 until allowSceneActivation.
class AsyncOperation {
 public:
  float progress = 0.0f;
  bool isDone = false;
  bool allowSceneActivation = true;

  // Filled by the scene manager; read by the world.
  std::string sceneName;
  int buildIndex = -1;
  LoadSceneMode mode = LoadSceneMode::Single;
  bool unload = false;
  int framesRun = 0;
  bool immediate = false;  // LoadScene: no progress frames
};

using SceneBuilder = std::function<void(Scene&)>;

struct BuildEntry {
  std::string name;
  SceneBuilder build;
};

// Static front of the current world's scene handling.
struct SceneManager {
  static void SetBuildList(std::vector<BuildEntry> list);
  static int sceneCountInBuildSettings();
  static int BuildIndexOf(const std::string& name);  // -1 when not in the build list

  // Take effect at the end of the frame. An unknown name or index: one error, scenes stay.
  static void LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
  static void LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name,
                                                        LoadSceneMode mode = LoadSceneMode::Single);
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex,
                                                        LoadSceneMode mode = LoadSceneMode::Single);
  static std::shared_ptr<AsyncOperation> UnloadSceneAsync(const std::string& name);

  static Scene* GetActiveScene();
  static bool SetActiveScene(Scene* s);
  // Moves a root object into another loaded scene (or the persistent one). False: logged error.
  static bool MoveGameObjectToScene(GameObject* go, Scene* scene);
  static Scene* GetSceneByName(const std::string& name);
  static int sceneCount();  // loaded scenes, the persistent one not counted
  static Scene* GetSceneAt(int i);

  // Called after a scene's builder ran and its objects woke. Returns an id for RemoveSceneLoaded.
  static int AddSceneLoaded(std::function<void(Scene&, LoadSceneMode)> handler);
  static void RemoveSceneLoaded(int id);

  // Frames an asynchronous load takes to reach 0.9 (headless runs are deterministic).
  static void SetAsyncLoadFrames(int frames);
};

}  // namespace tv
