#pragma once
#include <cstdint>
#include <string>

namespace tv {

class ClassInfo;

// A slot and a generation: the handle stays valid only while the object it was taken from lives.
struct ObjectHandle {
  uint32_t slot = 0;
  uint32_t gen = 0;
  bool operator==(const ObjectHandle&) const = default;
};

// Base of everything a Ref can name. The object table is process-wide and slots are never
// handed out twice with the same generation, so a Ref from a torn-down world reads null.
class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  ObjectHandle handle() const { return handle_; }
  virtual const ClassInfo& GetType() const = 0;
  virtual std::string GetName() const = 0;

  // Deferred to the end of the frame (after `delay` seconds of game time when given).
  static void Destroy(Object* obj, float delay = 0.0f);

  static Object* Resolve(ObjectHandle h);

  // The world notes what each object was just before it frees it, so an access through a dead
  // handle can say what it pointed at ("Rigidbody on 'Car'").
  static void NoteEnd(const Object* o, std::string what);
  static std::string DescribeDead(ObjectHandle h);

 private:
  ObjectHandle handle_;
};

[[noreturn]] void DeadRefAccess(const char* type, ObjectHandle h);

}  // namespace tv
