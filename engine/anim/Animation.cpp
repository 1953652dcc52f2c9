#include "engine/anim/Animation.h"

#include <fmt/format.h>

#include "engine/core/World.h"
#include "engine/io/Debug.h"
#include "engine/time/Time.h"

namespace tv {

void Animation::Reflect(Reflector<Animation>& r) {
  // Animation runs after every Update, before the game's late updates see the pose.
  r.ExecutionOrder(-30000);
  TV_FIELD(r, clip);
  r.Property("clips", &Animation::clipList, &Animation::SetClipList);
  TV_FIELD(r, playAutomatically);
  TV_FIELD(r, wrapMode);
  TV_FIELD(r, speed);
  r.Property("isPlaying", &Animation::isPlaying);
  r.Property("currentClip", &Animation::currentClipName);
  r.Property("time", &Animation::time);
  r.Op("Play", &Animation::PlayNamed);
  TV_OP(r, PlayDefault);
  TV_OP(r, Stop);
  TV_OP(r, Rewind);
  TV_OP(r, IsPlaying);
}

void Animation::AddClip(std::shared_ptr<AnimationClip> c, const std::string& name) {
  if (!c) return;
  const std::string n = name.empty() ? c->name : name;
  RemoveClip(n);
  clips_.push_back({n, std::move(c)});
}

std::vector<std::shared_ptr<AnimationClip>> Animation::clipList() const {
  std::vector<std::shared_ptr<AnimationClip>> out;
  for (const auto& c : clips_) out.push_back(c.clip);
  return out;
}

void Animation::SetClipList(std::vector<std::shared_ptr<AnimationClip>> list) {
  clips_.clear();
  for (auto& c : list) AddClip(std::move(c));
}

void Animation::RemoveClip(const std::string& name) {
  std::erase_if(clips_, [&](const Named& c) { return c.name == name; });
}

AnimationClip* Animation::GetClip(const std::string& name) const {
  for (const auto& c : clips_)
    if (c.name == name) return c.clip.get();
  return nullptr;
}

bool Animation::Play() {
  if (!clip) {
    Debug::LogError(fmt::format("Animation on {} has no default clip", GetName()));
    return false;
  }
  for (const auto& c : clips_)
    if (c.clip == clip) return Play(c.name);
  AddClip(clip);
  return Play(clip->name);
}

bool Animation::Play(const std::string& name) {
  for (const auto& c : clips_) {
    if (c.name != name) continue;
    const WrapMode wm =
        wrapMode == Wrap::Default ? c.clip->wrapMode : static_cast<WrapMode>(wrapMode);
    playback_.Start(c.clip, wm);
    current_ = name;
    startFrame_ = Time::frameCount;
    // The first pose shows at once; events at time 0 fire with the first advance.
    c.clip->SampleAnimation(gameObject, 0.0f);
    return true;
  }
  Debug::LogError(fmt::format("Animation on {} has no clip {}", GetName(), name));
  return false;
}

void Animation::Stop() {
  playback_.Stop();
  current_.clear();
}

void Animation::Rewind() {
  if (playback_.active()) playback_.SetTime(0);
}

bool Animation::isPlaying() const { return playback_.active() && !playback_.finished(); }

bool Animation::IsPlaying(const std::string& name) const { return isPlaying() && current_ == name; }

std::string Animation::currentClipName() const { return isPlaying() ? current_ : std::string(); }

void Animation::Sample() {
  if (const AnimationClip* c = playback_.clip())
    c->SampleAnimation(gameObject, playback_.localTime());
}

void Animation::Start() {
  if (playAutomatically && clip && !playback_.active()) Play();
}

// Shown again (a panel reopened): the automatic clip starts over, as it did the first time. The
// first time is Start's, so fields set while the object is built are in place.
void Animation::OnEnable() {
  if (started() && playAutomatically && clip) Play();
}

void Animation::OnDisable() { Stop(); }

void Animation::LateUpdate() {
  if (!playback_.active()) return;
  if (playback_.finished()) {
    Stop();  // a clip played once leaves its last pose in place
    return;
  }
  // The frame that starts a clip shows its first pose; time runs from the next frame.
  const float dt = Time::frameCount == startFrame_ ? 0.0f : Time::deltaTime * speed;
  playback_.Advance(gameObject, dt);
}

}  // namespace tv
