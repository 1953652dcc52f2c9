/*
 * Links routine frames to the entry that records them. Awaiting a child hands it the parent's
 * entry and makes it `current`; finishing makes the parent `current` again. The timed awaitables
 * only note in the entry what they wait for.
 */
#include "engine/time/Coroutine.h"

#include "engine/time/RoutineEntry.h"
#include "engine/time/Time.h"

namespace tv {

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
  auto parent = h.promise().parent;
  if (parent) {
    if (RoutineEntry* e = h.promise().entry) e->current = parent;
    return parent;
  }
  // An outermost routine has nobody to continue, so control goes back to whoever resumed it.
  return std::noop_coroutine();
}

std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
  // The child needs the entry before it runs; without one, Prepare returns null and its waits
  // record nothing.
  h_.promise().entry = parent.promise().entry;
  h_.promise().parent = parent;
  if (RoutineEntry* e = parent.promise().entry) e->current = h_;
  return h_;
}

namespace {
RoutineEntry* Prepare(Routine::Handle h, WaitKind kind) {
  RoutineEntry* e = h.promise().entry;
  if (e) {
    e->current = h;
    e->kind = kind;
  }
  return e;
}
}  // namespace

void WaitForSeconds::await_suspend(Routine::Handle h) const noexcept {
  if (RoutineEntry* e = Prepare(h, WaitKind::Seconds)) e->until = Time::time + seconds;
}
void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const noexcept {
  if (RoutineEntry* e = Prepare(h, WaitKind::Realtime))
    e->until = Time::realtimeSinceStartup + seconds;
}
void NextFrame::await_suspend(Routine::Handle h) const noexcept {
  if (RoutineEntry* e = Prepare(h, WaitKind::NextFrame)) e->frame = Time::frameCount;
}
void WaitUntil::await_suspend(Routine::Handle h) const {
  if (RoutineEntry* e = Prepare(h, WaitKind::Until)) e->pred = pred;
}

}  // namespace tv
