#pragma once
#include <functional>

#include "engine/core/Ref.h"
#include "engine/time/Coroutine.h"

namespace tv {

class MonoBehaviour;
class GameObject;

// The world's record of one running routine: its owner, its outermost frame, the innermost frame
// now suspended and what that frame waits for.
struct RoutineEntry {
  unsigned long long id = 0;
  Ref<MonoBehaviour> owner;
  const GameObject* ownerObject = nullptr;
  Routine::Handle root;
  Routine::Handle current;
  WaitKind kind = WaitKind::None;
  double until = 0;
  long long frame = 0;
  std::function<bool()> pred;
  bool stopped = false;
  bool running = false;
  bool finished = false;
};

}  // namespace tv
