#pragma once
#include <string>
#include <vector>

#include "engine/core/Value.h"

namespace tv {

// How a scene binding passes its argument: none, the one stored with the binding, or the value
// the event was raised with (a slider's new value).
enum class CallMode { Void, Static, Dynamic };

// A binding made in the scene: target object, operation name, optional argument. Resolved by
// name through the registry when the event is raised, so a missing name is a logged error.
struct PersistentCall {
  ObjectRef target;
  std::string operation;
  CallMode mode = CallMode::Void;
  Value argument;
};

using PersistentCalls = std::vector<PersistentCall>;

}  // namespace tv
