/*
 * Runs a state machine whose transitions are chosen by named parameters and whose states play
 * clips through one ClipPlayback. Each LateUpdate advances the current clip, events included, and
 * then lets TryTransitions make at most one change, through Enter. The current state is held by
 * name in state_ and looked up in the controller when needed; an empty name means the machine
 * stands still. Event handlers may call back into this object in the middle of a step, so state is
 * written before events are raised and not touched after they moved the machine.
 */
#include "engine/anim/Animator.h"

#include <fmt/format.h>

#include "engine/core/World.h"
#include "engine/io/Debug.h"
#include "engine/time/Time.h"

namespace tv {

void Animator::Reflect(Reflector<Animator>& r) {
  r.ExecutionOrder(-30000);  // after every Update, before the game's late updates
  TV_FIELD(r, speed);
  TV_FIELD(r, updateMode);
  TV_FIELD(r, keepAnimatorStateOnDisable);
  r.Property("currentState", &Animator::currentStateName);
  r.Property("normalizedTime", &Animator::normalizedTime);
  TV_OP(r, GetBool);
  TV_OP(r, GetFloat);
  TV_OP(r, GetInteger);
  TV_OP(r, SetTrigger);
  TV_OP(r, ResetTrigger);
  TV_OP(r, GetTrigger);
  TV_OP(r, GetTriggerCount);
  TV_OP(r, Play);
  TV_OP(r, IsInState);
  TV_OP(r, Rebind);
}

// Values and state belong to the old controller, so Rebind drops them and loads the new
// declarations.
void Animator::SetController(std::shared_ptr<const AnimatorController> c) {
  controller_ = std::move(c);
  Rebind();
}

// With a controller, Rebind has already filled params_, so a miss means an undeclared name. The
// type matters only when a parameter is created; an existing one keeps its own.
Animator::Param* Animator::Find(const std::string& name, AnimatorParameterType type, bool create) {
  if (auto it = params_.find(name); it != params_.end()) return &it->second;
  if (controller_) {
    if (unknownLogged_.insert(name).second)
      Debug::LogError(fmt::format("Animator on {} has no parameter {}", GetName(), name));
    return nullptr;
  }
  if (!create) return nullptr;
  Param p;
  p.type = type;
  return &params_.emplace(name, p).first->second;
}

// Never creates a parameter, so reading an unknown name leaves HasParameter false.
const Animator::Param* Animator::Find(const std::string& name) const {
  if (auto it = params_.find(name); it != params_.end()) return &it->second;
  if (controller_ && unknownLogged_.insert(name).second)
    Debug::LogError(fmt::format("Animator on {} has no parameter {}", GetName(), name));
  return nullptr;
}

void Animator::SetBool(const std::string& n, bool v) {
  if (Param* p = Find(n, AnimatorParameterType::Bool, true)) p->b = v;
}
bool Animator::GetBool(const std::string& n) const {
  const Param* p = Find(n);
  return p && p->b;
}
void Animator::SetFloat(const std::string& n, float v) {
  if (Param* p = Find(n, AnimatorParameterType::Float, true)) p->f = v;
}
float Animator::GetFloat(const std::string& n) const {
  const Param* p = Find(n);
  return p ? p->f : 0.0f;
}
void Animator::SetInteger(const std::string& n, int v) {
  if (Param* p = Find(n, AnimatorParameterType::Int, true)) p->i = v;
}
int Animator::GetInteger(const std::string& n) const {
  const Param* p = Find(n);
  return p ? p->i : 0;
}
// Setting a trigger twice before it is used counts two in timesSet but still allows only one
// transition.
void Animator::SetTrigger(const std::string& n) {
  if (Param* p = Find(n, AnimatorParameterType::Trigger, true)) {
    p->b = true;
    ++p->timesSet;
  }
}
void Animator::ResetTrigger(const std::string& n) {
  // Clears the flag but not the count, and creates nothing for an unknown name.
  if (Param* p = Find(n, AnimatorParameterType::Trigger, false)) p->b = false;
}
bool Animator::GetTrigger(const std::string& n) const {
  const Param* p = Find(n);
  return p && p->b;
}
int Animator::GetTriggerCount(const std::string& n) const {
  // Looks in params_ directly, so an unknown name gives 0 without an error. Counts start over at
  // Rebind.
  auto it = params_.find(n);
  return it == params_.end() ? 0 : it->second.timesSet;
}
bool Animator::ConsumeTrigger(const std::string& n) {
  auto it = params_.find(n);
  if (it == params_.end() || !it->second.b) return false;
  it->second.b = false;
  return true;
}
bool Animator::HasParameter(const std::string& n) const { return params_.count(n) > 0; }

// Clears the log memory too, so unknown names are reported afresh. The emptied state_ is what lets
// OnEnable enter the default state.
void Animator::Rebind() {
  params_.clear();
  unknownLogged_.clear();
  playback_.Stop();
  state_.clear();
  stateTime_ = 0;
  if (!controller_) return;
  for (const auto& d : controller_->parameters) {
    Param p;
    p.type = d.type;
    p.f = d.defaultFloat;
    p.i = d.defaultInt;
    // A trigger starts unset even when its declaration has a true default.
    p.b = d.type == AnimatorParameterType::Trigger ? false : d.defaultBool;
    params_[d.name] = p;
  }
}

void Animator::Play(const std::string& name) {
  if (!controller_) {
    state_ = name;
    stateTime_ = 0;
    enteredFrame_ = Time::frameCount;
    return;
  }
  // An unknown name leaves the current state running. Naming the current state restarts it.
  const AnimatorState* s = controller_->FindState(name);
  if (!s) {
    Debug::LogError(fmt::format("Animator on {}: no state {}", GetName(), name));
    return;
  }
  Enter(*s);
}

void Animator::Enter(const AnimatorState& s, bool raiseStartEvents) {
  state_ = s.name;
  stateTime_ = 0;
  // LateUpdate compares this with the current frame, so a state entered this frame does not also
  // receive the frame's elapsed time.
  enteredFrame_ = Time::frameCount;
  if (s.clip) {
    // The fields above are set first because an event at time 0 may call Play and enter another
    // state; anything written after Advance would overwrite that newer state.
    playback_.Start(s.clip, s.clip->wrapMode);
    if (raiseStartEvents)
      playback_.Advance(gameObject, 0.0f);  // first pose and the events at time 0
    else
      s.clip->SampleAnimation(gameObject, 0.0f);  // events at time 0 come with the first step
  } else {
    playback_.Stop();
  }
}

float Animator::normalizedTime() const {
  // Without a clip this is seconds in the state, so an exit time of 1.5 then means 1.5 seconds
  // instead of one and a half passes.
  return playback_.active() ? playback_.normalizedTime() : stateTime_;
}

bool Animator::Holds(const AnimatorCondition& c) const {
  auto it = params_.find(c.parameter);
  // A missing parameter fails every mode, IfNot included.
  if (it == params_.end()) return false;
  const Param& p = it->second;
  const float v = p.type == AnimatorParameterType::Float ? p.f : static_cast<float>(p.i);
  switch (c.mode) {
    case AnimatorCondition::Mode::If:
      return p.b;
    case AnimatorCondition::Mode::IfNot:
      return !p.b;
    case AnimatorCondition::Mode::Greater:
      return v > c.threshold;
    case AnimatorCondition::Mode::Less:
      return v < c.threshold;
    case AnimatorCondition::Mode::Equals:
      return v == c.threshold;
    case AnimatorCondition::Mode::NotEqual:
      return v != c.threshold;
  }
  return false;
}

bool Animator::TryTransitions() {
  // Any-state transitions first, then the current state's, each in the order given.
  for (int pass = 0; pass < 2; ++pass) {
    for (const auto& t : controller_->transitions) {
      const bool any = t.from.empty();
      if ((pass == 0) != any) continue;
      if (!any && t.from != state_) continue;
      if (any && t.to == state_) continue;  // would restart the state every frame
      // The time is unwrapped, so the gate stays open once passed: a 2 second clip with exit time
      // 0.75 may leave from 1.5 seconds on, also in later loops.
      if (t.hasExitTime && normalizedTime() < t.exitTime) continue;
      bool ok = true;
      for (const auto& c : t.conditions) ok = ok && Holds(c);
      if (!ok) continue;
      const AnimatorState* target = controller_->FindState(t.to);
      if (!target) {
        // The prefix keeps state names apart from parameter names, which share this set.
        if (unknownLogged_.insert("state:" + t.to).second)
          Debug::LogError(
              fmt::format("Animator on {}: transition to missing state {}", GetName(), t.to));
        continue;
      }
      // Triggers are used up only once the target is known to exist, and before Enter, so that a
      // trigger set by an event at time 0 of the new state survives.
      for (const auto& c : t.conditions) {
        auto it = params_.find(c.parameter);
        if (it != params_.end() && it->second.type == AnimatorParameterType::Trigger)
          it->second.b = false;
      }
      Enter(*target);
      // Leaves the loops at once, since Enter may have changed the state or the controller they
      // work on.
      return true;
    }
  }
  return false;
}

void Animator::OnEnable() {
  // A state kept through a disable is not empty and carries on where it was.
  if (controller_ && state_.empty()) {
    const std::string def = controller_->defaultState.empty() && !controller_->states.empty()
                                ? controller_->states.front().name
                                : controller_->defaultState;
    // Enabling happens while the object is still being built: its other components may not be
    // awake yet, so the state's events at time 0 wait for the machine's first step.
    if (const AnimatorState* s = controller_->FindState(def)) Enter(*s, false);
  }
}

void Animator::OnDisable() {
  if (!keepAnimatorStateOnDisable) Rebind();
}

void Animator::LateUpdate() {
  if (!controller_ || state_.empty()) return;
  const AnimatorState* s = controller_->FindState(state_);
  if (!s) return;
  const float base =
      updateMode == UpdateMode::UnscaledTime ? Time::unscaledDeltaTime : Time::deltaTime;
  // A frame of 0.02 seconds at animator speed 2 and state speed 0.5 moves the state by 0.02.
  const float dt = Time::frameCount == enteredFrame_ ? 0.0f : base * speed * s->speed;
  // Added before Advance, so that a state entered by an event keeps its own zero.
  stateTime_ += dt;
  if (playback_.active() && !playback_.finished()) {
    if (!playback_.Advance(gameObject, dt)) return;  // an event moved the machine itself
  } else if (playback_.active()) {
    // A finished clip is no longer posed, but its time runs on so exit times above 1 can be
    // reached: a 1 second clip with exit time 1.5 leaves half a second after its end.
    playback_.SetTime(playback_.time() + dt);
  }
  TryTransitions();
}

}  // namespace tv
