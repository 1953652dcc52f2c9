/*
 * Keeps each object's pose relative to its parent and works out world values by walking up the
 * parent chain on every call, so nothing is cached and depth costs time. World setters turn the
 * value into the parent's space, store it locally and take a new stamp from one shared counter.
 * The hierarchy itself is read from GameObject, and changes of parent or sibling order go through
 * World::Reparent.
 */
#include "engine/core/Transform.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/World.h"
#include "engine/io/Debug.h"

namespace tv {
namespace {
// One counter for all transforms, so stamps of different objects can be compared and the larger is
// the newer. The first stamp given is 1; 0 means never touched.
uint64_t g_stamp = 0;
}

void Transform::Reflect(Reflector<Transform>& r) {
  r.Property("childCount", &Transform::childCount);
  r.Property("siblingIndex", &Transform::GetSiblingIndex, &Transform::SetSiblingIndex);
  // World pose per axis, read-only, so QA scripts can see where things went and which way they
  // face (moving an object is `teleport`'s job).
  r.Property("position.x", [](Transform* t) { return t->position().x; });
  r.Property("position.y", [](Transform* t) { return t->position().y; });
  r.Property("position.z", [](Transform* t) { return t->position().z; });
  r.Property("eulerAngles.x", [](Transform* t) { return t->eulerAngles().x; });
  r.Property("eulerAngles.y", [](Transform* t) { return t->eulerAngles().y; });
  r.Property("eulerAngles.z", [](Transform* t) { return t->eulerAngles().z; });
}

void Transform::Touch() { stamp_ = ++g_stamp; }

// Moving a parent does not touch its children. With a child at stamp 4 and its parent at 9 this
// returns 9, which is how a child shows a move it inherited.
uint64_t Transform::hierarchyStamp() const {
  uint64_t s = 0;
  for (const Transform* t = this; t; t = t->parent()) s = std::max(s, t->stamp_);
  return s;
}

Transform* Transform::parent() const {
  GameObject* p = gameObject->parentObject();
  return p ? p->transform() : nullptr;
}

// Multiplied axis by axis with rotations ignored: a scale of 3 under a parent of 2 gives 6. Below
// a turned child of an unevenly scaled parent it is only an approximation.
Vector3 Transform::lossyScale() const {
  Vector3 s = localScale_;
  for (Transform* p = parent(); p; p = p->parent()) s *= p->localScale_;
  return s;
}

Vector3 Transform::position() const {
  Transform* p = parent();
  // The local position is a point in the parent's space, so this transform's own rotation and
  // scale play no part.
  return p ? p->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(const Vector3& pos) {
  Transform* p = parent();
  localPosition_ = p ? p->InverseTransformPoint(pos) : pos;
  Touch();
}

Quaternion Transform::rotation() const {
  Quaternion q = localRotation_;
  // Each ancestor goes on the left, so the outermost rotation is applied last.
  for (Transform* p = parent(); p; p = p->parent()) q = p->localRotation_ * q;
  return q;
}

void Transform::SetRotation(const Quaternion& q) {
  Transform* p = parent();
  // World rotation is parent times local, so the parent's inverse on the left leaves the local
  // part. Normalizing keeps rounding errors from building up over repeated turns.
  localRotation_ = glm::normalize(p ? glm::inverse(p->rotation()) * q : q);
  Touch();
}

void Transform::SetLocalPosition(const Vector3& p) {
  localPosition_ = p;
  Touch();
}
void Transform::SetLocalRotation(const Quaternion& q) {
  localRotation_ = glm::normalize(q);
  Touch();
}
void Transform::SetLocalScale(const Vector3& s) {
  localScale_ = s;
  Touch();
}
void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
  SetPosition(p);
  SetRotation(q);
}

// Level by level (scale, rotate, move), so a stretched ancestor stretches along its own axes
// even below a turned child; a world-rotation-times-lossy-scale shortcut gets that wrong.
Vector3 Transform::TransformPoint(const Vector3& p) const {
  Vector3 v = p;
  // Example: (1, 0, 0) at scale 2, turned 90 degrees about z, becomes (0, 2, 0); a local position
  // of (5, 0, 0) makes it (5, 2, 0) in the parent's space.
  for (const Transform* t = this; t; t = t->parent())
    v = t->localPosition_ + t->localRotation_ * (t->localScale_ * v);
  return v;
}

Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
  const Transform* up = parent();
  // Recurses to the root first, then undoes one level at a time on the way back: move, rotation,
  // scale, the reverse of TransformPoint.
  const Vector3 inParent = up ? up->InverseTransformPoint(p) : p;
  const Vector3 local = glm::inverse(localRotation_) * (inParent - localPosition_);
  // A flattened axis has no inverse; it maps back to 0 rather than to inf or NaN.
  auto safe = [](float v, float d) { return d == 0.0f ? 0.0f : v / d; };
  return {safe(local.x, localScale_.x), safe(local.y, localScale_.y), safe(local.z, localScale_.z)};
}

Vector3 Transform::InverseTransformDirection(const Vector3& d) const {
  // Rotation only, so the length of d is kept whatever the scale.
  return glm::inverse(rotation()) * d;
}

void Transform::Translate(const Vector3& d, bool worldSpace) {
  // A local d is turned but not scaled, so the distance moved is the length of d in world units.
  SetPosition(position() + (worldSpace ? d : rotation() * d));
}

void Transform::Rotate(const Vector3& e, bool worldSpace) {
  Quaternion q = Euler(e);
  // A turn on the left acts about the world axes, one on the right about the object's own.
  if (worldSpace)
    SetRotation(q * rotation());
  else
    SetLocalRotation(localRotation_ * q);
}

void Transform::LookAt(const Vector3& target, const Vector3& up) {
  Vector3 d = target - position();
  // Closer than about 1e-6 units there is no direction to face, so the rotation stays as it is.
  if (glm::dot(d, d) < 1e-12f) return;
  SetRotation(LookRotation(d, up));
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent()) return;
  // IsChildOf counts the transform itself, so parenting an object to itself is refused here too.
  if (newParent && newParent->IsChildOf(this)) {
    Debug::LogError(fmt::format("Cannot parent {} under its own child {}", gameObject->name(),
                                newParent->gameObject->name()));
    return;
  }
  // Read before Reparent, since these walk the parent chain that it changes.
  const Vector3 wp = position();
  const Quaternion wr = rotation();
  const Vector3 ws = lossyScale();
  GameObject* np = newParent ? newParent->gameObject : nullptr;
  // Taken off its parent, an object stays in the scene it was in (a child of a persistent object
  // stays persistent); under a new parent it joins that parent's scene.
  Scene* scene = np ? np->scene() : gameObject->scene();
  World::Current().Reparent({}, gameObject, np, scene, -1);
  if (worldPositionStays) {
    SetPosition(wp);
    SetRotation(wr);
    Vector3 ps = newParent ? newParent->lossyScale() : Vec3::one;
    // World scale 6 under a parent of scale 2 becomes local 3. On an axis where the parent is
    // flat, the world value is stored as it is.
    auto safe = [](float v, float d) { return d == 0.0f ? v : v / d; };
    localScale_ = {safe(ws.x, ps.x), safe(ws.y, ps.y), safe(ws.z, ps.z)};
  }
  // Needed even when local values are kept, because the new parent changes the world pose.
  Touch();
}

Transform* Transform::root() const {
  const Transform* t = this;
  while (Transform* p = t->parent()) t = p;
  return const_cast<Transform*>(t);
}

int Transform::childCount() const { return static_cast<int>(gameObject->children().size()); }

Transform* Transform::GetChild(int index) const {
  const auto& ch = gameObject->children();
  if (index < 0 || index >= static_cast<int>(ch.size())) {
    Debug::LogError(
        fmt::format("{} has no child {} (it has {})", gameObject->name(), index, ch.size()));
    return nullptr;
  }
  return ch[static_cast<size_t>(index)]->transform();
}

// Each part is matched against direct children only, and the first match is final: with two
// children named "a", "a/b" looks in the first alone. Objects being destroyed are passed over.
Transform* Transform::Find(const std::string& path) const {
  const Transform* cur = this;
  size_t start = 0;
  while (cur && start <= path.size()) {
    size_t slash = path.find('/', start);
    std::string part =
        path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    const Transform* next = nullptr;
    for (auto& ch : cur->gameObject->children())
      if (!ch->IsDestroying() && ch->name() == part) {
        next = ch->transform();
        break;
      }
    cur = next;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return const_cast<Transform*>(cur);
}

int Transform::GetSiblingIndex() const {
  // Without a parent, the siblings are the root objects of the scene.
  const auto* siblings = gameObject->parentObject()
                             ? &gameObject->parentObject()->children()
                             : (gameObject->scene() ? &gameObject->scene()->roots() : nullptr);
  if (!siblings) return 0;
  for (size_t i = 0; i < siblings->size(); ++i)
    if ((*siblings)[i].get() == gameObject) return static_cast<int>(i);
  return 0;
}

void Transform::SetSiblingIndex(int index) {
  World::Current().Reparent({}, gameObject, gameObject->parentObject(), gameObject->scene(), index);
}

// Far above any real sibling count; Reparent is left to place an index past the end.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

// True for the transform itself, false for null.
bool Transform::IsChildOf(const Transform* other) const {
  for (const Transform* t = this; t; t = t->parent())
    if (t == other) return true;
  return false;
}

}  // namespace tv
