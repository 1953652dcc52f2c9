#pragma once
#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"

namespace tv {

// Parameters (bools, floats, ints, triggers) and, when a controller is set, the state machine
// they drive. A trigger stays set until a transition (or ConsumeTrigger) uses it, then resets;
// GetTriggerCount tells how often it was set in all. The machine runs after every Update,
// before the game's LateUpdate, in game time times `speed` (unscaled time when asked).
//
// Without a controller any name is accepted; with one, a name it does not declare is reported
// once and ignored. Deactivating the object resets parameters and state unless
// keepAnimatorStateOnDisable is set, as the engine does.
class Animator : public MonoBehaviour {
  TV_CLASS(Animator, MonoBehaviour)
 public:
  static void Reflect(Reflector<Animator>& r);
  enum class UpdateMode { Normal = 0, UnscaledTime = 2 };

  float speed = 1.0f;
  UpdateMode updateMode = UpdateMode::Normal;
  bool keepAnimatorStateOnDisable = false;

  const AnimatorController* runtimeAnimatorController() const { return controller_.get(); }
  void SetController(std::shared_ptr<const AnimatorController> c);

  void SetBool(const std::string& name, bool v);
  bool GetBool(const std::string& name) const;
  void SetFloat(const std::string& name, float v);
  float GetFloat(const std::string& name) const;
  void SetInteger(const std::string& name, int v);
  int GetInteger(const std::string& name) const;
  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  bool GetTrigger(const std::string& name) const;
  int GetTriggerCount(const std::string& name) const;
  // True once per SetTrigger: reports a set trigger and resets it.
  bool ConsumeTrigger(const std::string& name);
  bool HasParameter(const std::string& name) const;

  // Jumps to a state at its start. Without a controller the name is only remembered.
  void Play(const std::string& state);
  void CrossFade(const std::string& state, float) { Play(state); }
  std::string currentStateName() const { return state_; }
  bool IsInState(const std::string& state) const { return state_ == state; }
  float normalizedTime() const;
  // Parameters back to their defaults, the machine back to its default state.
  void Rebind();

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  struct Param {
    AnimatorParameterType type = AnimatorParameterType::Bool;
    float f = 0;
    int i = 0;
    bool b = false;
    int timesSet = 0;
  };
  Param* Find(const std::string& name, AnimatorParameterType type, bool create);
  const Param* Find(const std::string& name) const;
  bool Holds(const AnimatorCondition& c) const;
  void Enter(const AnimatorState& s, bool raiseStartEvents = true);
  bool TryTransitions();

  std::shared_ptr<const AnimatorController> controller_;
  std::map<std::string, Param> params_;
  mutable std::set<std::string> unknownLogged_;
  std::string state_;
  float stateTime_ = 0;  // seconds in the current state (clip time runs in the playback)
  long long enteredFrame_ = -1;
  ClipPlayback playback_;
};

}  // namespace tv
