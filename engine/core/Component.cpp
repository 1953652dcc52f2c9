/*
 * Connects components to the current world and to their registered operations. The timing methods
 * keep no state of their own: they hand the component to the world's delayed-call queue or routine
 * runner, where it also serves as the key for cancelling and querying. StartCoroutine by name
 * needs an operation that can make a routine, while CallOperation falls back from an object to its
 * components and converts the argument before calling.
 */
#include "engine/core/Component.h"

#include <fmt/format.h>

#include "engine/core/World.h"
#include "engine/io/Debug.h"
#include "engine/time/Time.h"

namespace tv {

std::string Component::GetName() const { return gameObject ? gameObject->name() : std::string(); }
// Needs an attached component: unlike GetName, this and CompareTag read gameObject without a null
// test.
const std::string& Component::tag() const { return gameObject->tag(); }
bool Component::IsDestroying() const {
  return destroyRequested_ || (gameObject && gameObject->IsDestroying());
}
bool Component::CompareTag(std::string_view t) const { return gameObject->CompareTag(t); }

void Behaviour::Reflect(Reflector<Behaviour>& r) {
  r.Property("enabled", &Behaviour::enabled, &Behaviour::SetEnabled);
}

void Behaviour::SetEnabled(bool e) {
  if (enabled_ == e) return;
  enabled_ = e;
  // Without a current world the flag still changes, but nothing is notified.
  if (World* w = World::TryCurrent()) w->OnEnabledChanged({}, this);
}

void MonoBehaviour::Invoke(const std::string& method, float seconds) {
  // A negative period marks a single call, as the queue repeats only entries with a period above
  // 0.
  World::Current().delayedCalls({}).Add(this, method, Time::time, seconds, -1.0f);
}
void MonoBehaviour::InvokeRepeating(const std::string& method, float first, float period) {
  // The queue would take a period of 0 or less as a single call, so it is refused here and nothing
  // is scheduled.
  if (period <= 0.0f) {
    Debug::LogError(fmt::format("InvokeRepeating of {}: the period must be above 0", method));
    return;
  }
  World::Current().delayedCalls({}).Add(this, method, Time::time, first, period);
}
void MonoBehaviour::CancelInvoke() { World::Current().delayedCalls({}).Cancel(this, nullptr); }
void MonoBehaviour::CancelInvoke(const std::string& method) {
  World::Current().delayedCalls({}).Cancel(this, &method);
}
bool MonoBehaviour::IsInvoking() const {
  return World::Current().delayedCalls({}).IsInvoking(this, nullptr);
}
bool MonoBehaviour::IsInvoking(const std::string& method) const {
  return World::Current().delayedCalls({}).IsInvoking(this, &method);
}

Coroutine MonoBehaviour::StartCoroutine(Routine r) {
  return World::Current().routines({}).Start(this, std::move(r));
}
Coroutine MonoBehaviour::StartCoroutine(const std::string& method) {
  const OpInfo* op = GetType().FindOp(method);
  // An operation without makeRoutine is refused like an unknown name, with a logged error and an
  // empty handle.
  if (!op || !op->makeRoutine) {
    Debug::LogError(
        fmt::format("StartCoroutine: {} has no routine named {}", GetType().name(), method));
    return {};
  }
  return StartCoroutine(op->makeRoutine(this));
}
void MonoBehaviour::StopCoroutine(Coroutine c) { World::Current().routines({}).Stop(c); }
void MonoBehaviour::StopAllCoroutines() { World::Current().routines({}).StopAll(this); }

Value CallOperation(Object* target, const std::string& name, const Value& arg) {
  if (!target) {
    Debug::LogError(fmt::format("Operation {} called on a missing object", name));
    return {};
  }
  Object* self = target;
  const OpInfo* op = target->GetType().FindOp(name);
  if (!op) {
    // A binding on a scene object reaches the first of its components that has the operation.
    if (auto* go = dynamic_cast<GameObject*>(target)) {
      for (auto& c : go->components()) {
        // The assignment leaves op null when no component matches, which the check below reports.
        // self moves along with op, so the call gets the object that owns the operation.
        if ((op = c->GetType().FindOp(name))) {
          self = c.get();
          break;
        }
      }
    }
  }
  if (!op) {
    Debug::LogError(fmt::format("No operation {} on {} ({})", name, target->GetName(),
                                target->GetType().name()));
    return {};
  }
  Value converted;
  if (!detail::ConvertArg(arg, op->arg, op->argClass, converted)) {
    Debug::LogError(fmt::format("Operation {}.{} takes {}, not {}", self->GetType().name(), name,
                                KindName(op->arg), ValueToString(arg)));
    return {};
  }
  return op->call(self, converted);
}

}  // namespace tv
