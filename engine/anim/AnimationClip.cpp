/*
 * Evaluates keyframed curves, poses an object tree from them and steps a clip through time with
 * its events. ClipPlayback::Advance moves an unwrapped clock, samples the clip at the wrapped
 * localTime, then hands the interval it crossed to RaiseEvents. Start and Stop change generation_,
 * which is how RaiseEvents notices that a handler replaced the playback under it. Curves must have
 * their keys sorted by time, while events may stand in any order.
 */
#include "engine/anim/AnimationClip.h"
#include "engine/io/Resources.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/io/Debug.h"
#include "engine/math/Mathf.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextMesh.h"

namespace tv {

Vector3 AnimationCurve::Evaluate(float t) const {
  if (keys.empty()) return Vector3(0);
  if (t <= keys.front().time) return keys.front().value;
  if (t >= keys.back().time) return keys.back().value;
  // The two returns above put t strictly inside the key range, so hi is neither the first key nor
  // the end and hi - 1 is valid. Keys at 0 and 2 with x 10 and 20 give u = 0.25 and x = 12.5 at t
  // = 0.5.
  auto hi = std::upper_bound(keys.begin(), keys.end(), t,
                             [](float v, const Keyframe& k) { return v < k.time; });
  auto lo = hi - 1;
  const float span = hi->time - lo->time;
  const float u = span > 0 ? (t - lo->time) / span : 1.0f;
  return lo->value + (hi->value - lo->value) * u;
}

// Computed anew on each call, so keys and events added later count at once. A set length shorter
// than the last key or event has no effect.
float AnimationClip::length() const {
  float l = length_;
  for (const auto& c : curves)
    if (!c.keys.empty()) l = std::max(l, c.keys.back().time);
  for (const auto& e : events) l = std::max(l, e.time);
  return l;
}

AnimationCurve& AnimationClip::AddCurve(const std::string& path, AnimProperty property,
                                        std::vector<Keyframe> keys) {
  // Evaluate and length() rely on this order. Keys with equal times stay as given, which allows a
  // jump: the last of them starts the next segment.
  std::stable_sort(keys.begin(), keys.end(),
                   [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
  curves.push_back({path, property, std::move(keys)});
  return curves.back();
}

void AnimationClip::AddEvent(float time, const std::string& functionName, const Value& argument) {
  events.push_back({time, functionName, argument});
}

namespace {
// The first kind of component found takes the alpha: a canvas group alone, else all graphics on
// the object, else a sprite, else a text mesh.
void ApplyAlpha(GameObject* go, float a) {
  if (auto* cg = go->GetComponent<CanvasGroup>()) {
    cg->SetAlpha(a);
    return;
  }
  bool any = false;
  for (Graphic* g : go->GetComponents<Graphic>()) {
    g->color.a = a;
    any = true;
  }
  if (any) return;
  if (auto* sr = go->GetComponent<SpriteRenderer>())
    sr->color.a = a;
  else if (auto* tm = go->GetComponent<TextMesh>())
    tm->color.a = a;
}
}  // namespace

void AnimationClip::SampleAnimation(GameObject* root, float t,
                                    std::set<std::string>* logged) const {
  if (!root) return;
  for (const auto& c : curves) {
    GameObject* target = root;
    if (!c.path.empty()) {
      Transform* tr = root->transform()->Find(c.path);
      if (!tr) {
        // insert().second is true only for a path not yet in the set, so a missing object is not
        // logged every frame. The other curves still apply.
        if (!logged || logged->insert(c.path).second)
          Debug::LogError(
              fmt::format("Animation {} on {}: no object at {}", name, root->name(), c.path));
        continue;
      }
      target = tr->gameObject;
    }
    const Vector3 v = c.Evaluate(t);
    switch (c.property) {
      case AnimProperty::LocalPosition:
        target->transform()->SetLocalPosition(v);
        break;
      case AnimProperty::LocalEulerAngles:
        target->transform()->SetLocalEulerAngles(v);
        break;
      case AnimProperty::LocalScale:
        target->transform()->SetLocalScale(v);
        break;
      case AnimProperty::Alpha:
        ApplyAlpha(target, v.x);
        break;
    }
  }
}

// missingLogged_ is kept, so a path already reported by this playback stays quiet after a restart.
void ClipPlayback::Start(std::shared_ptr<const AnimationClip> clip, WrapMode wrap) {
  clip_ = std::move(clip);
  wrap_ = wrap;
  time_ = 0;
  firstStep_ = true;
  ++generation_;
}

// With length 2 and time 3.5, Loop gives 1.5, PingPong 0.5 (on its way back) and the other modes
// 2.
float ClipPlayback::localTime() const {
  const float len = clip_ ? clip_->length() : 0.0f;
  if (len <= 0.0f) return 0.0f;
  switch (wrap_) {
    case WrapMode::Loop:
      return Mathf::Repeat(time_, len);
    case WrapMode::PingPong:
      return Mathf::PingPong(time_, len);
    default:
      return std::min(time_, len);
  }
}

float ClipPlayback::normalizedTime() const {
  const float len = clip_ ? clip_->length() : 0.0f;
  // Uses the unwrapped time, so a loop counts past 1: time 5 in a clip of length 2 gives 2.5. A
  // clip without length counts as one full pass.
  return len > 0.0f ? time_ / len : 1.0f;
}

bool ClipPlayback::finished() const {
  if (!clip_) return true;
  if (wrap_ != WrapMode::Once) return false;  // loops, and ClampForever holds its last pose
  return time_ >= clip_->length();
}

bool ClipPlayback::Advance(GameObject* root, float dt) {
  if (!clip_) return false;
  const float from = time_;
  // Time never runs backwards here; a negative dt holds the clip where it is.
  time_ += std::max(0.0f, dt);
  const bool first = firstStep_;
  // Cleared before any handler runs, because a handler that calls Start sets it again for the new
  // clip.
  firstStep_ = false;
  // Posing comes before the events, so handlers see the object as it stands at the new time.
  clip_->SampleAnimation(root, localTime(), &missingLogged_);
  return RaiseEvents(root, from, time_, first);
}

bool ClipPlayback::RaiseEvents(GameObject* root, float from, float to, bool includeFrom) {
  const auto clip = clip_;  // a handler may replace the playback's clip
  if (clip->events.empty()) return true;
  const float len = clip->length();
  struct Due {
    float when;
    size_t index;
  };
  std::vector<Due> due;
  // The window excludes its start and includes its end, so an event on the border of two steps is
  // raised once. Only the first step includes its start, for events at time 0.
  auto inWindow = [&](float t) { return (includeFrom ? t >= from : t > from) && t <= to; };
  const bool loops = (wrap_ == WrapMode::Loop || wrap_ == WrapMode::PingPong) && len > 0.0f;
  if (!loops) {
    for (size_t i = 0; i < clip->events.size(); ++i)
      if (inWindow(clip->events[i].time)) due.push_back({clip->events[i].time, i});
  } else {
    // A ping-pong period is there and back. For Loop with length 2 and an event at 0.5, a step
    // from 3.9 to 4.6 starts at pass 1 (2.5, too early) and finds 4.5 in pass 2.
    const float period = wrap_ == WrapMode::PingPong ? 2.0f * len : len;
    // A huge step (a long stall) raises at most a bounded number of passes.
    constexpr float kMaxPasses = 64.0f;
    const float start = std::max(from, to - kMaxPasses * period);
    const float firstPass = std::floor(start / period);
    for (float k = firstPass; k * period <= to; k += 1.0f) {
      for (size_t i = 0; i < clip->events.size(); ++i) {
        const float e = std::clamp(clip->events[i].time, 0.0f, len);
        const float fwd = k * period + e;
        if (inWindow(fwd) && fwd >= start) due.push_back({fwd, i});
        // An inner event is met twice per period: length 2 and event 0.5 give 0.5, 3.5, 4.5 and so
        // on. At either end the way back would land on a moment already counted.
        if (wrap_ == WrapMode::PingPong && e > 0.0f && e < len) {
          const float back = k * period + period - e;
          if (inWindow(back) && back >= start) due.push_back({back, i});
        }
      }
    }
  }
  std::stable_sort(due.begin(), due.end(),
                   [](const Due& a, const Due& b) { return a.when < b.when; });

  // The check comes after all receivers of one event, so each living one still gets it, but later
  // events of the old run are dropped.
  const unsigned gen = generation_;
  for (const Due& d : due) {
    const AnimationEvent& ev = clip->events[d.index];
    // Every component of the object that has the operation receives it.
    std::vector<Ref<Component>> receivers;
    for (auto& c : root->components())
      if (c->GetType().FindOp(ev.functionName)) receivers.emplace_back(c.get());
    if (receivers.empty())
      CallOperation(root, ev.functionName, ev.argument);  // logs the unknown name
    for (auto& r : receivers)
      if (Component* c = r.get()) CallOperation(c, ev.functionName, ev.argument);
    if (generation_ != gen) return false;
  }
  return true;
}

}  // namespace tv

namespace tv {
std::shared_ptr<AnimationClip> AssetTraits<std::shared_ptr<AnimationClip>>::Load(
    const std::string& path) {
  // An empty path means no clip, and Resources is not asked.
  if (path.empty()) return nullptr;
  return Resources::Load<AnimationClip>(path);
}
}  // namespace tv
