#include "engine/ui/UIEvent.h"

#include <fmt/format.h>

#include "engine/core/Component.h"
#include "engine/io/Debug.h"

namespace tv {

namespace detail {

void InvokePersistent(const PersistentCall& call, const Value* dynamicArg) {
  Object* target = call.target.get();
  if (!target) {
    // A destroyed target is a normal state of a scene (a button outliving what it drove).
    if (call.target.handle().slot == 0)
      Debug::LogError(fmt::format("Event binding {} has no target", call.operation));
    return;
  }
  switch (call.mode) {
    case CallMode::Void:
      CallOperation(target, call.operation);
      break;
    case CallMode::Static:
      CallOperation(target, call.operation, call.argument);
      break;
    case CallMode::Dynamic:
      CallOperation(target, call.operation, dynamicArg ? *dynamicArg : Value{});
      break;
  }
}

int NextListenerId() {
  static int next = 0;
  return ++next;
}

}  // namespace detail

void UIEvent::AddPersistent(Object* target, const std::string& operation) {
  persistent_.push_back({ObjectRef(target), operation, CallMode::Void, {}});
}

void UIEvent::AddPersistent(Object* target, const std::string& operation, const Value& argument) {
  persistent_.push_back({ObjectRef(target), operation, CallMode::Static, argument});
}

int UIEvent::AddListener(std::function<void()> fn) {
  int id = detail::NextListenerId();
  listeners_.emplace_back(id, std::move(fn));
  return id;
}

void UIEvent::RemoveListener(int id) {
  std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
}

void UIEvent::Invoke() {
  // Copies: a handler may add or remove bindings, or destroy the owner of this event.
  const auto calls = persistent_;
  for (const auto& c : calls) detail::InvokePersistent(c, nullptr);
  const auto ls = listeners_;
  for (const auto& l : ls) l.second();
}

}  // namespace tv
