/*
 * Runs coroutines for behaviours: Start runs a routine at once up to its first suspension, and
 * Resume wakes those whose wait is over. Stopping a routine that is executing only raises a flag,
 * and the code that resumed it frees the frame afterwards. Finish leaves the entry in routines_
 * until the end of Resume, so stopping does not shift the list under a loop.
 */
#include "engine/core/RoutineScheduler.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/io/Debug.h"
#include "engine/time/RoutineEntry.h"
#include "engine/time/Time.h"

namespace tv {

RoutineScheduler::RoutineScheduler() = default;
RoutineScheduler::~RoutineScheduler() { DestroyAll(); }

void RoutineScheduler::Finish(RoutineEntry* e) {
  e->root.destroy();
  e->root = {};
  e->finished = true;
}

Coroutine RoutineScheduler::Start(MonoBehaviour* owner, Routine r) {
  if (!r.valid()) return {};
  if (!owner->gameObject->activeInHierarchy()) {
    Debug::LogError(
        fmt::format("Coroutine couldn't be started because the game object '{}' is inactive",
                    owner->gameObject->name()));
    return {};
  }
  auto e = std::make_unique<RoutineEntry>();
  e->id = ++seq_;
  e->owner = owner;
  e->ownerObject = owner->gameObject;
  e->root = r.release();
  e->current = e->root;
  e->root.promise().entry = e.get();
  RoutineEntry* raw = e.get();
  routines_.push_back(std::move(e));
  // Tells Stop not to destroy the frame while it is executing.
  raw->running = true;
  raw->current.resume();
  raw->running = false;
  if (raw->root.done() || raw->stopped) {
    Finish(raw);
    return {};
  }
  return {raw, raw->id};
}

void RoutineScheduler::Stop(Coroutine c) {
  // Both id and address must match, so an old handle cannot stop a newer entry placed at the same
  // address.
  for (auto& e : routines_)
    if (e->id == c.id && e.get() == c.entry) {
      e->stopped = true;
      if (!e->running && e->root) Finish(e.get());
    }
}

void RoutineScheduler::StopAll(const MonoBehaviour* owner) {
  for (auto& e : routines_)
    if (e->owner.get() == owner) Stop({e.get(), e->id});
}

void RoutineScheduler::StopOf(const GameObject* go) {
  for (auto& e : routines_)
    if (e->ownerObject == go && !e->finished) Stop({e.get(), e->id});
}

void RoutineScheduler::DestroyAll() {
  for (auto& r : routines_)
    if (r->root) r->root.destroy();
  routines_.clear();
}

void RoutineScheduler::Resume() {
  // Routines started during this pass land past n and wait for the next call. Entries are
  // heap-allocated, so e stays valid if the vector grows.
  const size_t n = routines_.size();
  for (size_t i = 0; i < n; ++i) {
    RoutineEntry* e = routines_[i].get();
    if (e->finished) continue;
    if (!e->owner || e->stopped) {
      Stop({e, e->id});
      continue;
    }
    bool ready = false;
    switch (e->kind) {
      case WaitKind::None:
        ready = true;
        break;
      case WaitKind::Seconds:
        ready = Time::time >= e->until;
        break;
      case WaitKind::Realtime:
        ready = Time::realtimeSinceStartup >= e->until;
        break;
      case WaitKind::NextFrame:
        ready = Time::frameCount > e->frame;
        break;
      case WaitKind::Until:
        ready = !e->pred || e->pred();
        break;
    }
    if (!ready) continue;
    // Cleared before resuming, because the routine may set its next wait while it runs.
    e->kind = WaitKind::None;
    e->running = true;
    e->current.resume();
    e->running = false;
    if (e->root.done() || e->stopped) Finish(e);
  }
  std::erase_if(routines_, [](auto& e) { return e->finished; });
}

}  // namespace tv
