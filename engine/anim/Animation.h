#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Component.h"

namespace tv {

// Plays named clips on its object in game time, after every Update (before the game's
// LateUpdate), as the scene's own animations do; events call registered operations of the
// object's components. The frame Play is called shows the first pose and raises the events at
// time 0; clip time runs from the next frame, so an event at t fires t seconds of game time later.
// With playAutomatically the default clip starts when the component starts and again each time
// the object is shown after that.
class Animation : public MonoBehaviour {
  TV_CLASS(Animation, MonoBehaviour)
 public:
  static void Reflect(Reflector<Animation>& r);

  // The clip played automatically, and the one Play() without a name plays.
  std::shared_ptr<AnimationClip> clip;
  bool playAutomatically = true;
  // Overrides the clips' own wrap modes unless left at Default.
  enum class Wrap { Default = 0, Once = 1, Loop = 2, PingPong = 4, ClampForever = 8 };
  Wrap wrapMode = Wrap::Default;
  float speed = 1.0f;

  void AddClip(std::shared_ptr<AnimationClip> c, const std::string& name = {});
  void RemoveClip(const std::string& name);
  AnimationClip* GetClip(const std::string& name) const;
  int GetClipCount() const { return static_cast<int>(clips_.size()); }
  // Every clip, each under its own name (scene files list them).
  std::vector<std::shared_ptr<AnimationClip>> clipList() const;
  void SetClipList(std::vector<std::shared_ptr<AnimationClip>> list);

  // False, with one logged error, for a name it does not hold.
  bool Play();
  bool Play(const std::string& name);
  bool PlayNamed(const std::string& name) { return Play(name); }
  bool PlayDefault() { return Play(); }
  void Stop();
  void Rewind();
  bool isPlaying() const;
  bool IsPlaying(const std::string& name) const;
  std::string currentClipName() const;
  float time() const { return playback_.localTime(); }
  // Poses the object as the current clip at its current time, without advancing or events.
  void Sample();

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  struct Named {
    std::string name;
    std::shared_ptr<AnimationClip> clip;
  };
  ClipPlayback playback_;
  std::string current_;
  long long startFrame_ = -1;
  std::vector<Named> clips_;
};

}  // namespace tv
