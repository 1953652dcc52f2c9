#include "app/HeadlessRunner.h"

#include <random>

#include "content/Game.h"
#include "content/scenes/AppLifetime.h"
#include "engine/core/World.h"
#include "engine/io/Debug.h"
#include "engine/scene/SceneManager.h"

namespace tv {
namespace fs = std::filesystem;

HostOptions HeadlessRunner::Options(uint32_t seed, std::function<void()> install,
                                    std::filesystem::path dataDir) {
  HostOptions o;
  o.dataDir = std::move(dataDir);
  o.seed = seed;
  o.install = install ? std::move(install) : std::function<void()>(InstallGame);
  return o;
}

HeadlessRunner::HeadlessRunner(int fps, uint32_t seed, std::function<void()> install,
                               std::filesystem::path dataDir)
    : fps_(fps < 1 ? 60 : fps), host_(Options(seed, std::move(install), std::move(dataDir))) {}

HeadlessRunner::~HeadlessRunner() = default;

void HeadlessRunner::StartWorld() {
  host_.StartWorld();
  if (renderHook_) world().SetRenderHook(renderHook_);
  lifetimeObjectsBuilt_ = false;
}

bool HeadlessRunner::Restart() {
  host_.Restart();
  if (renderHook_) world().SetRenderHook(renderHook_);
  lifetimeObjectsBuilt_ = false;
  return Start();
}

void HeadlessRunner::Frame() { Frame(frameSeconds()); }

void HeadlessRunner::Frame(double seconds) {
  if (beforeFrame_) beforeFrame_();
  if (realWall_) clock().SetWallTicks(RealClock().LocalWallTicks());
  clock().Advance(seconds);
  world().Frame();
  if (afterFrame_) afterFrame_();
}

void HeadlessRunner::SetRenderHook(std::function<void()> f) {
  renderHook_ = std::move(f);
  if (host_.hasWorld()) world().SetRenderHook(renderHook_);
}

void HeadlessRunner::SetRealWallClock(bool on) {
  realWall_ = on;
  if (on) clock().SetWallTicks(RealClock().LocalWallTicks());
}

void HeadlessRunner::RunFrames(long n) {
  for (long i = 0; i < n; ++i) Frame();
}

bool HeadlessRunner::Start() { return LoadAndSettle(0); }

bool HeadlessRunner::LoadScene(const std::string& name) {
  const int index = SceneManager::BuildIndexOf(name);
  if (index < 0) {
    SceneManager::LoadScene(name);  // the engine's own error line for an unknown scene
    return false;
  }
  return LoadAndSettle(index);
}

bool HeadlessRunner::LoadAndSettle(int buildIndex) {
  if (buildIndex >= SceneManager::sceneCountInBuildSettings()) {
    SceneManager::LoadScene(buildIndex);
    return false;
  }
  // The first scene builds the profile and the shared car record; a run that goes straight to
  // another scene needs them too, in the persistent scene where they would end up anyway.
  if (buildIndex != 0 && !lifetimeObjectsBuilt_) BuildAppLifetimeObjects(world().persistentScene());
  lifetimeObjectsBuilt_ = true;

  const std::string name = world().buildList()[static_cast<size_t>(buildIndex)].name;
  bool loaded = false;
  const int id = SceneManager::AddSceneLoaded([&](Scene& s, LoadSceneMode) {
    if (s.name() == name) loaded = true;
  });
  SceneManager::LoadScene(buildIndex);
  // A single load takes effect at the end of the frame; a few frames of grace for builders that
  // hand over to another scene at once.
  for (int i = 0; i < 10 && !loaded; ++i) Frame();
  SceneManager::RemoveSceneLoaded(id);
  if (!loaded) {
    Debug::LogError("Scene " + name + " did not load");
    return false;
  }
  Frame();
  return true;
}

ScopedTempFolder::ScopedTempFolder() {
  std::random_device rd;
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::error_code ec;
    fs::path p = fs::temp_directory_path(ec) / ("tarvolo-" + std::to_string(rd()));
    if (!ec && fs::create_directory(p, ec)) {
      path_ = p;
      return;
    }
  }
  Debug::LogError("Cannot create a temporary data folder");
}

ScopedTempFolder::~ScopedTempFolder() {
  if (path_.empty()) return;
  Debug::OpenLogFile({});  // player.log may live inside
  std::error_code ec;
  fs::remove_all(path_, ec);
}

}  // namespace tv
