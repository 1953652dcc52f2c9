/*
 * Simulates banner views kept in a map under integer ids: CreateView hands out the id, Bind
 * attaches the call-backs, and Load and Show together lead to one paid impression per view. Events
 * are called directly from the load's answer or from Show. The answer finds its view again by id,
 * so a view destroyed meanwhile gets none. Calls with an unknown id change no view.
 */
#include "platform/ads/SecondNetworkSdk.h"

#include "engine/core/Statics.h"
#include "platform/ads/AdMainThread.h"
#include "platform/ads/AdSimulator.h"

namespace tv {
namespace {
const bool kReset = TV_STATIC_RESET(
    "SecondNetworkSdk", [] { SecondNetworkSdk::Get().Reset(); }, StaticScope::World);
}  // namespace

SecondNetworkSdk& SecondNetworkSdk::Get() {
  (void)kReset;
  static SecondNetworkSdk sdk;
  return sdk;
}

void SecondNetworkSdk::Reset() {
  views_.clear();
  next_ = 1;
  loads_ = 0;
  initialized_ = false;
}

SecondNetworkSdk::View* SecondNetworkSdk::Find(int view) {
  auto it = views_.find(view);
  return it == views_.end() ? nullptr : &it->second;
}

void SecondNetworkSdk::Initialize(std::function<void()> done) {
  AdMainThread::Post([this, done = std::move(done)] {
    initialized_ = true;
    if (done) done();
  });
}

int SecondNetworkSdk::CreateView(const std::string& unitId, Size size, int position) {
  // Ids count up and are not reused before Reset, so a stale id cannot reach a newer view.
  const int id = next_++;
  View& v = views_[id];
  v.unitId = unitId;
  v.size = size;
  v.position = position;
  return id;
}

void SecondNetworkSdk::Bind(int view, ViewEvents events) {
  if (View* v = Find(view)) v->events = std::move(events);
}

void SecondNetworkSdk::Load(int view) {
  if (!Find(view)) return;
  ++loads_;
  AdSimulator::Get().After(AdSimulator::Get().settings.loadLatency, [this, view] {
    View* v = Find(view);
    if (!v) return;  // destroyed meanwhile
    AdSimulator& sim = AdSimulator::Get();
    if (sim.settings.secondNetworkFill && sim.TakeUnitLoad(v->unitId)) {
      v->loaded = true;
      if (v->events.loaded) v->events.loaded();
      if (v->visible && !v->paid && v->events.paid) {
        v->paid = true;
        v->events.paid(sim.settings.secondNetworkPaidMicros);
      }
    } else {
      // A failed reload takes back the loaded state, so visible() turns false until a later load
      // fills.
      v->loaded = false;
      if (v->events.failed) v->events.failed("No fill for " + v->unitId);
    }
  });
}

void SecondNetworkSdk::Show(int view) {
  ++AdSimulator::Get().bannerRequests;
  View* v = Find(view);
  if (!v) return;
  v->visible = true;
  // The impression is marked paid only when a handler is there to hear it, so a view shown before
  // Bind can still report it at a later Show or load. With the default setting the handler gets
  // 2500, which is 0.0025 of a currency unit.
  if (v->loaded && !v->paid && v->events.paid) {
    v->paid = true;
    v->events.paid(AdSimulator::Get().settings.secondNetworkPaidMicros);
  }
}

void SecondNetworkSdk::Hide(int view) {
  if (View* v = Find(view)) v->visible = false;
}

void SecondNetworkSdk::SetPosition(int view, int position) {
  if (View* v = Find(view)) v->position = position;
}

void SecondNetworkSdk::Destroy(int view) { views_.erase(view); }

std::string SecondNetworkSdk::ResponseInfo(int view) const {
  auto it = views_.find(view);
  if (it == views_.end() || !it->second.loaded) return {};
  return "simulated response for " + it->second.unitId;
}

bool SecondNetworkSdk::visible(int view) const {
  auto it = views_.find(view);
  return it != views_.end() && it->second.visible && it->second.loaded;
}

std::string SecondNetworkSdk::unitOf(int view) const {
  auto it = views_.find(view);
  return it == views_.end() ? std::string() : it->second.unitId;
}

}  // namespace tv
