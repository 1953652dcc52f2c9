#pragma once
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/AssetTraits.h"
#include "engine/core/Value.h"
#include "engine/math/MathTypes.h"

namespace tv {

class GameObject;

enum class WrapMode { Once = 1, Loop = 2, PingPong = 4, ClampForever = 8 };

// What a curve drives on its target object.
enum class AnimProperty {
  LocalPosition,     // Vector3
  LocalEulerAngles,  // Vector3, degrees, interpolated per angle as written (no shortest path)
  LocalScale,        // Vector3
  Alpha,  // x: a canvas group's alpha, else a graphic's / sprite's / 3D text's colour alpha
};

struct Keyframe {
  float time = 0;
  Vector3 value{0, 0, 0};
};

// Keys of one property of the object at `path` below the animated object ("" = itself,
// "Body/Wheel" = a descendant). Values between keys are linear; before the first and after the
// last key they hold.
struct AnimationCurve {
  std::string path;
  AnimProperty property = AnimProperty::LocalPosition;
  std::vector<Keyframe> keys;  // sorted by time
  Vector3 Evaluate(float t) const;
};

// A timed call of a registered operation on the animated object's components.
struct AnimationEvent {
  float time = 0;
  std::string functionName;
  Value argument;  // none for an operation without argument
};

// Keyframed curves, a length, a wrap mode and timed events. Shared between players as an asset.
class AnimationClip {
 public:
  explicit AnimationClip(std::string name = {}) : name(std::move(name)) {}

  std::string name;
  WrapMode wrapMode = WrapMode::Once;
  std::vector<AnimationCurve> curves;
  std::vector<AnimationEvent> events;

  // The last key or event time, unless set longer.
  float length() const;
  void SetLength(float l) { length_ = l; }
  bool isLooping() const { return wrapMode == WrapMode::Loop || wrapMode == WrapMode::PingPong; }

  AnimationCurve& AddCurve(const std::string& path, AnimProperty property,
                           std::vector<Keyframe> keys);
  void AddEvent(float time, const std::string& functionName, const Value& argument = Value{});

  // Poses the objects under `root` as at clip time `t` (already wrapped). A curve whose path
  // finds no object is skipped with one logged error per path in `logged` (every call when null).
  void SampleAnimation(GameObject* root, float t, std::set<std::string>* logged = nullptr) const;

 private:
  float length_ = 0;
};

// Plays one clip against an object: advances time, samples, and raises each event once as its
// time is crossed (again on every pass of a looping clip). Used by Animation and Animator.
class ClipPlayback {
 public:
  void Start(std::shared_ptr<const AnimationClip> clip, WrapMode wrap);
  void Stop() {
    clip_.reset();
    ++generation_;
  }
  bool active() const { return clip_ != nullptr; }
  const AnimationClip* clip() const { return clip_.get(); }
  // Unwrapped time since the start.
  float time() const { return time_; }
  void SetTime(float t) { time_ = t; }
  // Time within the clip after wrapping.
  float localTime() const;
  // Progress in clip lengths (1 = one full pass), as the state machine's exit times count.
  float normalizedTime() const;
  // A clip played once has reached its end (loops and ClampForever never finish).
  bool finished() const;

  // Moves time on by dt, poses `root`, and raises the events crossed. Returns false when a raised
  // event stopped or restarted this playback (the caller then leaves it alone).
  bool Advance(GameObject* root, float dt);

 private:
  bool RaiseEvents(GameObject* root, float from, float to, bool includeFrom);
  std::set<std::string> missingLogged_;
  std::shared_ptr<const AnimationClip> clip_;
  WrapMode wrap_ = WrapMode::Once;
  float time_ = 0;
  bool firstStep_ = true;
  unsigned generation_ = 0;
};

template <>
struct AssetTraits<std::shared_ptr<AnimationClip>> {
  static constexpr const char* kType = "AnimationClip";
  static std::string PathOf(const std::shared_ptr<AnimationClip>& c) {
    return c ? c->name : std::string();
  }
  static std::shared_ptr<AnimationClip> Load(const std::string& path);
};

}  // namespace tv
