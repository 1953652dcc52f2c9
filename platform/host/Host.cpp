/*
 * Runs worlds one after another over one device, clock and data folder. StartWorld ends the
 * current world before it seeds and builds the next, and Restart only adds the quit events in
 * front.
 */
#include "platform/host/Host.h"

#include "engine/core/Statics.h"
#include "engine/core/World.h"
#include "engine/io/Application.h"
#include "engine/io/DataFolder.h"
#include "engine/io/Debug.h"
#include "engine/io/Random.h"
#include "engine/io/SystemInfo.h"
#include "platform/analytics/Analytics.h"

namespace tv {
namespace {
Host* g_host = nullptr;
}  // namespace

Host::Host(HostOptions options) : options_(std::move(options)) {
  if (g_host) Debug::LogError("A second host was started while one is running; it takes over");
  g_host = this;
  clock_ = options_.clock ? options_.clock : &manualClock_;
  // A fresh start, whatever ran in this process before.
  RunStaticResets(StaticScope::World);
  // Both resets run before the folder and the sink are set, so they cannot undo them.
  RunStaticResets(StaticScope::Host);
  dataDir_ = options_.dataDir.empty() ? DataFolder::Path() : options_.dataDir;
  DataFolder::Set(dataDir_);
  if (options_.analyticsFile) Analytics::AddSink(&analyticsFile_);
}

Host::~Host() {
  EndWorld();
  // The sink is a member, so it must leave Analytics before it is destroyed.
  Analytics::RemoveSink(&analyticsFile_);
  RunStaticResets(StaticScope::Host);
  if (g_host == this) g_host = nullptr;
}

Host* Host::Current() { return g_host; }

World& Host::StartWorld() {
  EndWorld();
  Random::InitState(options_.seed);
  world_ = std::make_unique<World>(clock_);
  Application::SetDevice(&device_);
  if (options_.systemMemoryMB > 0) SystemInfo::SetSystemMemorySize(options_.systemMemoryMB);
  // Runs last, with the world, device and memory size already in place.
  if (options_.install) options_.install();
  return *world_;
}

void Host::EndWorld() {
  if (!world_) return;
  // The world goes first, so its teardown still sees the statics.
  world_.reset();
  RunStaticResets(StaticScope::World);
}

World& Host::Restart() {
  Application::NotifyQuit();
  return StartWorld();
}

}  // namespace tv
