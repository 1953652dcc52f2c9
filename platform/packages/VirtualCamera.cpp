#include "platform/packages/VirtualCamera.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Statics.h"

namespace tv {

namespace {
unsigned long long g_enableSeq = 0;
std::vector<VirtualCamera*>& Enabled() {
  static std::vector<VirtualCamera*> cams;
  static const bool once = (RegisterStaticReset("VirtualCamera::enabled",
                                                [] {
                                                  cams.clear();
                                                  g_enableSeq = 0;
                                                }),
                            true);
  (void)once;
  return cams;
}
}  // namespace

void VirtualCamera::Reflect(Reflector<VirtualCamera>& r) {
  TV_FIELD(r, priority);
  TV_FIELD(r, fieldOfView);
}

Vector3 VirtualCamera::position() const { return transform->position(); }
void VirtualCamera::SetPosition(const Vector3& p) { transform->SetPosition(p); }
Vector3 VirtualCamera::forward() const { return transform->forward(); }
void VirtualCamera::SetForward(const Vector3& f) {
  if (Magnitude(f) > 1e-6f) transform->SetRotation(LookRotation(f));
}

void VirtualCamera::OnEnable() {
  enabledAt_ = ++g_enableSeq;
  Enabled().push_back(this);
}
void VirtualCamera::OnDisable() { std::erase(Enabled(), this); }

VirtualCamera* VirtualCamera::Live() {
  VirtualCamera* best = nullptr;
  for (VirtualCamera* c : Enabled())
    if (!best || c->priority > best->priority ||
        (c->priority == best->priority && c->enabledAt_ > best->enabledAt_))
      best = c;
  return best;
}

}  // namespace tv
