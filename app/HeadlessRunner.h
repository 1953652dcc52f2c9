#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/time/Clock.h"
#include "platform/device/DesktopDevice.h"
#include "platform/host/Host.h"

namespace tv {

class World;

// The game without a window: a host's world on its manual clock, moved 1/fps seconds per frame,
// so every run of the same input is the same. Used by the executable and by the QA script player.
class HeadlessRunner {
 public:
  // `install` registers the build list and blueprints in each new world; null: the game's.
  // `dataDir` empty: the usual data folder.
  explicit HeadlessRunner(int fps = 60, uint32_t seed = 0, std::function<void()> install = {},
                          std::filesystem::path dataDir = {});
  ~HeadlessRunner();  // tears the world down without quit events, as a killed process would
  HeadlessRunner(const HeadlessRunner&) = delete;
  HeadlessRunner& operator=(const HeadlessRunner&) = delete;

  // A fresh world on the same clock and data folder, with the game installed and nothing loaded.
  void StartWorld();
  // Quit as the player does (quit events, saves), tear the world down, start a new one and the
  // game in it.
  bool Restart();

  void Frame();
  // One frame that moves the clock by `seconds` (a windowed game paced by the real clock).
  void Frame(double seconds);
  void RunFrames(long n);
  // Called before every frame (held drive inputs).
  void SetBeforeFrame(std::function<void()> f) { beforeFrame_ = std::move(f); }
  // Called after every frame (a window presents the picture and reads its events there).
  void SetAfterFrame(std::function<void()> f) { afterFrame_ = std::move(f); }
  // The render step of every world this runner starts (a window's renderer); none headless.
  void SetRenderHook(std::function<void()> f);
  // A game a person plays lives on today's date: each frame the wall clock is set to the
  // machine's local time. Off (the default), the date starts at a fixed day and moves only with
  // the frames, so scripted runs repeat exactly.
  void SetRealWallClock(bool on);

  // Starts the game as a player does: the scene at build index 0, then one more frame.
  bool Start();
  // Loads a scene of the build list (single), runs frames until it has loaded, then one more.
  // The application-lifetime objects are built first when the game was not started through the
  // first scene. Unknown name: the engine's one logged error, false.
  bool LoadScene(const std::string& name);

  World& world() { return host_.world(); }
  ManualClock& clock() { return host_.manualClock(); }
  DesktopDevice& device() { return host_.device(); }
  Host& host() { return host_; }
  int fps() const { return fps_; }
  double frameSeconds() const { return 1.0 / fps_; }

 private:
  bool LoadAndSettle(int buildIndex);

  static HostOptions Options(uint32_t seed, std::function<void()> install,
                             std::filesystem::path dataDir);

  int fps_;
  Host host_;
  bool lifetimeObjectsBuilt_ = false;
  bool realWall_ = false;
  std::function<void()> beforeFrame_;
  std::function<void()> afterFrame_;
  std::function<void()> renderHook_;
};

// A fresh folder under the system's temp folder, removed with the object.
class ScopedTempFolder {
 public:
  ScopedTempFolder();
  ~ScopedTempFolder();
  ScopedTempFolder(const ScopedTempFolder&) = delete;
  ScopedTempFolder& operator=(const ScopedTempFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace tv
