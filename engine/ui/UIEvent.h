#pragma once
#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Binding.h"
#include "engine/core/Reflector.h"
#include "engine/core/Value.h"

namespace tv {

class Object;

namespace detail {
// Raises one binding. A target that was destroyed is skipped quietly; a binding that never had a
// target, or names an unknown operation, logs one error.
void InvokePersistent(const PersistentCall& call, const Value* dynamicArg);
int NextListenerId();

// The argument kinds a registered operation can take.
template <class T>
concept EventValue = std::is_same_v<T, int> || std::is_same_v<T, float> ||
    std::is_same_v<T, bool> || std::is_same_v<T, std::string> || std::is_same_v<T, Color> ||
    std::is_enum_v<T> || IsRef<T>::value || std::is_pointer_v<T>;
}  // namespace detail

// An event without argument (a button's onClick): scene bindings plus listeners added by code.
class UIEvent {
 public:
  void AddPersistent(Object* target, const std::string& operation);
  void AddPersistent(Object* target, const std::string& operation, const Value& argument);
  int GetPersistentEventCount() const { return static_cast<int>(persistent_.size()); }
  const std::vector<PersistentCall>& persistentCalls() const { return persistent_; }
  PersistentCalls& persistentCallsRef() { return persistent_; }  // scene loading and copies
  void RemoveAllPersistent() { persistent_.clear(); }

  // Returns an id for RemoveListener; listeners are what code adds at run time.
  int AddListener(std::function<void()> fn);
  void RemoveListener(int id);
  void RemoveAllListeners() { listeners_.clear(); }
  int listenerCount() const { return static_cast<int>(listeners_.size()); }

  // Bindings first, in order, then listeners. A handler that edits the lists affects the next
  // raise.
  void Invoke();

 private:
  std::vector<PersistentCall> persistent_;
  std::vector<std::pair<int, std::function<void()>>> listeners_;
};

// An event with one argument (a slider's float, a toggle's bool).
template <class T>
class UIEventT {
 public:
  // A binding that ignores the event's value (static or none).
  void AddPersistent(Object* target, const std::string& operation) {
    persistent_.push_back({ObjectRef(target), operation, CallMode::Void, {}});
  }
  void AddPersistent(Object* target, const std::string& operation, const Value& argument) {
    persistent_.push_back({ObjectRef(target), operation, CallMode::Static, argument});
  }
  // A binding that receives the value the event is raised with.
  void AddDynamic(Object* target, const std::string& operation) requires detail::EventValue<T> {
    persistent_.push_back({ObjectRef(target), operation, CallMode::Dynamic, {}});
  }
  int GetPersistentEventCount() const { return static_cast<int>(persistent_.size()); }
  const std::vector<PersistentCall>& persistentCalls() const { return persistent_; }
  PersistentCalls& persistentCallsRef() { return persistent_; }  // scene loading and copies
  void RemoveAllPersistent() { persistent_.clear(); }
  using Arg = T;

  int AddListener(std::function<void(T)> fn) {
    int id = detail::NextListenerId();
    listeners_.emplace_back(id, std::move(fn));
    return id;
  }
  void RemoveListener(int id) {
    std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
  }
  void RemoveAllListeners() { listeners_.clear(); }
  int listenerCount() const { return static_cast<int>(listeners_.size()); }

  void Invoke(T value) {
    const auto calls = persistent_;
    if constexpr (detail::EventValue<T>) {
      const Value arg = detail::ToValue(value);
      for (const auto& c : calls) detail::InvokePersistent(c, &arg);
    } else {
      for (const auto& c : calls) detail::InvokePersistent(c, nullptr);
    }
    const auto ls = listeners_;
    for (const auto& l : ls) l.second(value);
  }

 private:
  std::vector<PersistentCall> persistent_;
  std::vector<std::pair<int, std::function<void(T)>>> listeners_;
};

}  // namespace tv
