#include "engine/core/Object.h"

#include <fmt/format.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/core/World.h"
#include "engine/io/Debug.h"

namespace tv {
namespace {
struct Slot {
  Object* ptr = nullptr;
  uint32_t gen = 1;
  uint32_t endedGen = 0;  // the generation `ended` describes
  std::string ended;
};
// Slot 0 is never used, so a default handle is null. The table is never destroyed: assets held
// by process-wide registries (sound clips in Resources) are Objects that may die after it at exit.
std::vector<Slot>& Table() {
  static auto* t = new std::vector<Slot>(1);
  return *t;
}
std::vector<uint32_t>& FreeSlots() {
  static auto* f = new std::vector<uint32_t>;
  return *f;
}
}  // namespace

Object::Object() {
  auto& t = Table();
  auto& f = FreeSlots();
  uint32_t slot;
  if (!f.empty()) {
    slot = f.back();
    f.pop_back();
  } else {
    slot = static_cast<uint32_t>(t.size());
    t.emplace_back();
  }
  t[slot].ptr = this;
  handle_ = {slot, t[slot].gen};
}

Object::~Object() {
  auto& t = Table();
  Slot& s = t[handle_.slot];
  s.ptr = nullptr;
  ++s.gen;
  FreeSlots().push_back(handle_.slot);
}

Object* Object::Resolve(ObjectHandle h) {
  auto& t = Table();
  if (h.slot == 0 || h.slot >= t.size()) return nullptr;
  const Slot& s = t[h.slot];
  return s.gen == h.gen ? s.ptr : nullptr;
}

void Object::Destroy(Object* obj, float delay) {
  if (!obj) return;
  if (World* w = World::TryCurrent()) w->RequestDestroy({}, obj, delay);
}

void Object::NoteEnd(const Object* o, std::string what) {
  if (!o) return;
  Slot& s = Table()[o->handle_.slot];
  s.endedGen = o->handle_.gen;
  s.ended = std::move(what);
}

std::string Object::DescribeDead(ObjectHandle h) {
  auto& t = Table();
  if (h.slot == 0 || h.slot >= t.size()) return "nothing";
  const Slot& s = t[h.slot];
  return s.endedGen == h.gen && !s.ended.empty() ? s.ended : "an object no longer known";
}

void DeadRefAccess(const char* type, ObjectHandle h) {
  Debug::LogError(fmt::format("Access through a dead Ref<{}>: its target, {}, was destroyed", type,
                              Object::DescribeDead(h)));
  std::abort();
}

}  // namespace tv
