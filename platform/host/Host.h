#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>

#include "engine/time/Clock.h"
#include "platform/analytics/JsonLinesAnalyticsSink.h"
#include "platform/device/DesktopDevice.h"

namespace tv {

class World;

struct HostOptions {
  // The data folder (created when missing; player.log opens there). Empty: the one already set
  // (DataFolder::Set), else the usual place (DataFolder::Resolve).
  std::filesystem::path dataDir;
  uint32_t seed = 0;  // the engine's random generator, seeded again for each world
  // The worlds' clock. Null: the host's manual clock (headless runs and tests step it); the
  // window passes a RealClock.
  Clock* clock = nullptr;
  // Registers the build list and blueprints in each new world (the game's InstallGame).
  std::function<void()> install;
  bool analyticsFile = true;  // events also go to analytics.jsonl in the data folder
  int systemMemoryMB = 0;     // above 0: the device reports this much memory (tests pin it)
};

// The one start-up path: every way the game runs (the window, the headless runner, the QA script
// player, the test kit) makes its worlds through a Host. The host sets up the outside world once
// (data folder, analytics file, the device layer; the ad simulator, analytics and OS bridge
// records start fresh) and for each world it makes seeds the random generator, plugs in the
// device, pins the device memory when asked and installs the game.
//
// Class-wide state is reset here and nowhere else, from the one list in engine/core/Statics.h:
// the World entries when a world ends, the Host entries when the host ends (and both when it
// starts, whatever ran before). One host at a time.
//
// The window uses it like this:
//   RealClock clock;
//   Host host({.dataDir = dir, .seed = seed, .clock = &clock, .install = InstallGame});
//   host.StartWorld();
//   host.world().SetRenderHook(...);   // the back ends plug in here
//   StartGame();
//   while (running) host.world().Frame();
class Host {
 public:
  explicit Host(HostOptions options = {});
  ~Host();  // ends the world without quit events, as a killed process would
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;

  static Host* Current();

  // Ends the current world (if any) and starts a fresh one with the game installed, nothing
  // loaded yet.
  World& StartWorld();
  // Tears the world down and resets the class-wide state of the World scope.
  void EndWorld();
  // Quit as the player does (quit events, saves), then a fresh world.
  World& Restart();

  bool hasWorld() const { return world_ != nullptr; }
  World& world() { return *world_; }
  Clock& clock() { return *clock_; }
  ManualClock& manualClock() { return manualClock_; }  // the default clock
  DesktopDevice& device() { return device_; }
  const std::filesystem::path& dataDir() const { return dataDir_; }
  const HostOptions& options() const { return options_; }

 private:
  HostOptions options_;
  std::filesystem::path dataDir_;
  ManualClock manualClock_;
  Clock* clock_;
  DesktopDevice device_;
  JsonLinesAnalyticsSink analyticsFile_;
  std::unique_ptr<World> world_;
};

}  // namespace tv
