#include "app/qa/DriveControls.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/io/Debug.h"

namespace tv::qa {
namespace {
Component* FindCar() {
  const ClassInfo* cls = ClassInfo::FindByName("CarController");
  if (!cls) return nullptr;
  Component* first = nullptr;
  Component* player = nullptr;
  World::Current().ForEachObject(false, [&](GameObject* go) {
    Component* c = go->GetComponent(*cls);
    if (!c) return true;
    if (!first) first = c;
    if (go->CompareTag("Player") || go->transform()->root()->gameObject->CompareTag("Player")) {
      player = c;
      return false;
    }
    return true;
  });
  return player ? player : first;
}

}  // namespace

void DirectCarInputs::Write(Component* car, const char* name, float v) {
  const FieldInfo* f = car->GetType().FindField(name);
  if (!f) {
    if (warned_.insert(name).second) Debug::LogError(std::string("drive: the car has no input ") + name);
    return;
  }
  if (f->kind == ValueKind::Bool)
    f->set(car, Value(v > 0.5f));  // a held button is pressed or not
  else if (f->kind == ValueKind::Int)
    f->set(car, Value(static_cast<int>(v + (v < 0 ? -0.5f : 0.5f))));
  else
    f->set(car, Value(v));
}

bool DirectCarInputs::CarPresent() { return FindCar() != nullptr; }

bool DirectCarInputs::Apply(const DriveState& s) {
  Component* car = FindCar();
  if (!car) return false;
  Write(car, "gasInput", s[0]);
  Write(car, "brakeInput", s[1]);
  Write(car, "steerInput", s[2]);
  Write(car, "handbrakeInput", s[3]);
  Write(car, "boostInput", s[4]);
  return true;
}

DriveControls::DriveControls() = default;

void DriveControls::AddSink(std::unique_ptr<DriveSink> sink) { sinks_.push_back(std::move(sink)); }

void DriveControls::Hold(const std::array<std::optional<float>, kDriveAxes>& change) {
  bool any = false;
  for (size_t i = 0; i < change.size(); ++i)
    if (change[i]) {
      state_[i] = *change[i];
      any = true;
    }
  holding_ = true;
  releasing_ = !any;
  if (releasing_) state_.fill(0.0f);
}

void DriveControls::BeforeFrame() {
  if (!holding_) return;
  bool applied = false;
  for (auto& s : sinks_)
    if ((applied = s->Apply(state_))) break;
  if (!applied) fallback_.Apply(state_);
  // Let go once, then leave the inputs to the game.
  if (releasing_) holding_ = releasing_ = false;
}

}  // namespace tv::qa
