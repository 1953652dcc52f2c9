#pragma once
#include <memory>
#include <vector>

#include "engine/time/Coroutine.h"

namespace tv {

class MonoBehaviour;
class GameObject;
struct RoutineEntry;

// The running timed routines of one world. A routine runs at once up to its first suspension,
// then resumes in Resume() once what it waits for has come (game time, real time, the next frame,
// a condition). It ends with its owner, on Stop, or when its object is deactivated (StopOf).
class RoutineScheduler {
 public:
  RoutineScheduler();
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  // An inactive owner object: one logged error, nothing started.
  Coroutine Start(MonoBehaviour* owner, Routine r);
  // Inside the routine itself, it ends at its next suspension.
  void Stop(Coroutine c);
  void StopAll(const MonoBehaviour* owner);
  void StopOf(const GameObject* go);
  // Resumes, in start order, every routine whose wait is over; routines started meanwhile wait
  // for the next call.
  void Resume();
  // Frees every routine frame without running it further (world teardown).
  void DestroyAll();
  size_t size() const { return routines_.size(); }

 private:
  static void Finish(RoutineEntry* e);

  std::vector<std::unique_ptr<RoutineEntry>> routines_;
  unsigned long long seq_ = 0;
};

}  // namespace tv
