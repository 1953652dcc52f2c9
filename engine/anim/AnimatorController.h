#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"

namespace tv {

enum class AnimatorParameterType { Float = 1, Int = 3, Bool = 4, Trigger = 9 };

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Bool;
  float defaultFloat = 0;
  int defaultInt = 0;
  bool defaultBool = false;
};

struct AnimatorCondition {
  enum class Mode { If, IfNot, Greater, Less, Equals, NotEqual };
  Mode mode = Mode::If;  // If on a trigger: the trigger is set (and is consumed by the transition)
  std::string parameter;
  float threshold = 0;
};

struct AnimatorTransition {
  std::string from;  // empty: from any state
  std::string to;
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1.0f;  // in passes of the source state's clip
};

struct AnimatorState {
  std::string name;
  std::shared_ptr<const AnimationClip> clip;  // may be empty: a state that only waits
  float speed = 1.0f;
};

// The state machine an Animator runs: parameters, states and transitions, in the order given.
// Transitions switch at once (no blending); any-state transitions are checked first.
struct AnimatorController {
  std::string name;
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;
  std::string defaultState;  // empty: the first state

  const AnimatorState* FindState(const std::string& n) const;
  const AnimatorParameter* FindParameter(const std::string& n) const;
};

}  // namespace tv
