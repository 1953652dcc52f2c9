/*
 * Plays the game's sound by mixing synthesised clips itself and using SDL_mixer just for the
 * device. Once a frame Update builds the full list of voices that should be sounding and Publish
 * stores it in wanted_. SDL's audio thread calls Mix, which matches that list against playing_ by
 * key: a known key plays on from its position, a new one starts, a missing one stops. The mutex
 * guards both lists between the two threads. Open must succeed before anything is heard, and the
 * destructor undoes it.
 */
#include "app/audio/AudioOutput.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/io/Debug.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/gameplay/MusicPlayers.h"
#include "platform/vehicle/CarController.h"

namespace tv {
namespace {

// Keys of the back end's own voices, far from any object id.
constexpr long long kEngineKey = 1LL << 60, kSkidKey = kEngineKey + 1, kMusicKey = kEngineKey + 2;
// A counter is added to these bases, so each crash or click is a voice of its own. The music keys
// reach kEngineKey + 10 with three tracks, well below the first crash.
constexpr long long kCrashBase = kEngineKey + 1000, kClickBase = kEngineKey + (1LL << 40);

void MixHook(void* self, Uint8* stream, int len) {
  // len is in bytes, and a stereo frame of 16-bit samples takes 4: 4096 bytes are 1024 frames.
  static_cast<AudioOutput*>(self)->Mix(reinterpret_cast<int16_t*>(stream), len / 4);
}

// Equal-power pan, -1 left .. 1 right.
void Pan(float pan, float gain, float& l, float& r) {
  // Maps -1..1 to an angle of 0..90 degrees. In the centre both sides come out at the full gain;
  // at pan 0.5 the left falls to about 0.54 of it, while the right would be 1.31 and is capped at
  // the gain.
  const float a = (std::clamp(pan, -1.0f, 1.0f) + 1) * 0.25f * 3.14159265f;
  l = gain * std::cos(a) * 1.41421356f;
  r = gain * std::sin(a) * 1.41421356f;
  l = std::min(l, gain);
  r = std::min(r, gain);
}

}  // namespace

AudioOutput::AudioOutput() {
  engine_ = ClipSynth::Make(ClipSynth::Kind::Engine, 1.0f);
  skid_ = ClipSynth::Make(ClipSynth::Kind::Skid, 1.0f);
  crash_ = ClipSynth::Make(ClipSynth::Kind::Crash, 0.9f);
  click_ = ClipSynth::Make(ClipSynth::Kind::Click, 0.06f);
  // Three tracks of 8, 10 and 12 seconds; Update picks one by the scene's name.
  for (unsigned v = 0; v < 3; ++v)
    music_.push_back(ClipSynth::Make(ClipSynth::Kind::Music, 8.0f + 2.0f * v, v));
}

AudioOutput::~AudioOutput() {
  if (!open_) return;
  // The hook goes first, so the audio thread can no longer call into this object while it is being
  // destroyed.
  Mix_HookMusic(nullptr, nullptr);
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool AudioOutput::Open(std::string& why) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    why = SDL_GetError();
    return false;
  }
  if (Mix_OpenAudio(ClipSynth::kRate, AUDIO_S16SYS, 2, 1024) != 0) {
    why = Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  // Our own mixer feeds the device through the music hook: it plays every voice at its pitch.
  Mix_HookMusic(MixHook, this);
  open_ = true;
  return true;
}

void AudioOutput::SetSuspended(bool suspended) {
  if (open_) SDL_PauseAudio(suspended ? 1 : 0);
}

void AudioOutput::Click() {
  // The same 0.06 s as the click's clip. The new key makes a second click start afresh even while
  // the first is still sounding.
  clickUntil_ = now_ + 0.06;
  ++clickKey_;
}

// The length counts on the first request for a name; later ones get the stored clip. The name's
// hash serves as the variant, so a name keeps its sound during a run.
std::shared_ptr<const SynthClip> AudioOutput::ClipFor(const std::string& name, float seconds) {
  auto it = clips_.find(name);
  if (it != clips_.end()) return it->second;
  auto c = ClipSynth::Make(ClipSynth::KindOf(name), seconds,
                           static_cast<unsigned>(std::hash<std::string>{}(name)));
  clips_[name] = c;
  return c;
}

void AudioOutput::Update(World& world) {
  now_ += 1.0 / 60;  // only for the length of the back end's own one-shots
  std::vector<Voice> out;
  const bool globalPause = AudioListener::pause();
  const float master = AudioListener::volume();
  AudioListener* listener = nullptr;
  // The first enabled listener found is used. With none, sounds are neither panned nor weakened by
  // distance.
  world.ForEachObject(false, [&](GameObject* go) {
    if (auto* l = go->GetComponent<AudioListener>(); l && l->enabled()) {
      listener = l;
      return false;
    }
    return true;
  });
  const auto spatial = [&](const GameObject* go, float blend, float gain, float& l, float& r) {
    float pan = 0;
    if (listener && blend > 0) {
      const Vector3 d = go->transform()->position() - listener->transform->position();
      const float dist = glm::length(d);
      // Inverse distance from a metre, as engines roll off by default.
      const float att = std::clamp(2.0f / std::max(dist, 2.0f), 0.0f, 1.0f);
      // At distance 10 att is 2 / 10 = 0.2, so a blend of 1 leaves 0.2 of the gain and a blend of
      // 0.5 leaves 0.6. Up to distance 2 nothing is lost.
      gain *= 1 - blend + blend * att;
      // Too close to the listener there is no usable direction, and dividing by dist could divide
      // by zero; the pan then stays centred.
      if (dist > 0.01f) pan = blend * glm::dot(d / dist, listener->transform->right());
    }
    Pan(pan, gain, l, r);
  };

  world.ForEachObject(false, [&](GameObject* go) {
    for (AudioSource* s : go->GetComponents<AudioSource>()) {
      if (!s->enabled()) continue;
      const bool held = globalPause && !s->ignoreListenerPause;
      const float gain = s->effectiveVolume();
      // Gives each slot 2^24 keys. Clip plays use those below 0x1000 and one-shots at most about
      // 3.7 million, so neighbouring slots do not meet.
      const long long base = static_cast<long long>(s->handle().slot) << 24;
      if (s->clip && s->isPlaying() && s->time() < s->clip->length() + 0.05f) {
        Voice v;
        // A new play changes the key, which makes Mix start the clip again instead of carrying on
        // the old one.
        v.key = base + (s->playId() & 0xFFF);
        v.clip = ClipFor(s->clip->name(), s->clip->length());
        spatial(go, s->spatialBlend, gain, v.gainL, v.gainR);
        // Mix can only move forward, so a negative pitch plays forward at the same speed.
        v.rate = std::abs(s->pitch());
        v.loop = s->loop;
        v.held = held;
        v.startAt = s->time() * ClipSynth::kRate;
        out.push_back(v);
      }
      for (const AudioSource::Voice& o : s->oneShots()) {
        if (!o.clip) continue;
        Voice v;
        v.key = base + 0x1000 + (o.startFrame & 0x7FFFF) * 7 +
                static_cast<long long>(std::hash<std::string>{}(o.clip->name()) % 7);
        v.clip = ClipFor(o.clip->name(), o.clip->length());
        spatial(go, s->spatialBlend, gain * o.volumeScale, v.gainL, v.gainR);
        v.rate = std::abs(s->pitch());
        v.held = held;
        out.push_back(v);
      }
    }
    return true;
  });

  // The music player's track: its source's volume, mute and pitch, the global switches.
  if (MusicPlayers* mp = MusicPlayers::instance.get()) {
    AudioSource* s = mp->source.get();
    // A source that has a clip was already handled in the loop above, so the track is not played
    // twice.
    if (s && s->enabled() && !s->clip && s->gameObject->activeInHierarchy()) {
      Voice v;
      v.key = kMusicKey;
      Scene* active = SceneManager::GetActiveScene();
      const std::string scene = active ? active->name() : std::string();
      v.clip = music_[std::hash<std::string>{}(scene) % music_.size()];
      // The track's index is part of the key: two scenes with the same track play on without a
      // break, another track starts as a new voice.
      v.key += static_cast<long long>(std::hash<std::string>{}(scene) % music_.size()) * 4;
      Pan(0, s->effectiveVolume() * 0.5f, v.gainL, v.gainR);
      v.rate = std::abs(s->pitch());
      v.loop = true;
      v.held = globalPause && !s->ignoreListenerPause;
      out.push_back(v);
    }
  }

  // The player's car: engine note on the revs, skid while sliding, a crash on a sudden stop.
  if (CarController* car = CarController::ActivePlayerVehicle();
      car && car->gameObject->activeInHierarchy()) {
    const float rpm = car->engineRPM();
    const float speed = car->speed();
    Voice e;
    e.key = kEngineKey;
    e.clip = engine_;
    // 2400 rpm gives revs 3 and rate 2.1. With no usable rpm the speed stands in: 60 gives revs 2
    // and rate 1.6. The clamp keeps the rate between 1.0 and 3.6.
    const float revs = std::clamp(rpm > 1 ? rpm / 800.0f : 1.0f + speed / 60.0f, 0.8f, 6.0f);
    e.rate = 0.6f + 0.5f * revs;
    Pan(0, master * 0.45f, e.gainL, e.gainR);
    e.loop = true;
    e.held = globalPause;
    out.push_back(e);
    if (car->isSliding() && speed > 15) {
      Voice k;
      k.key = kSkidKey;
      k.clip = skid_;
      // A slide of 15 degrees gives 0.5; from 30 degrees on the skid is at its loudest.
      const float amount = std::clamp(std::abs(car->slideAngle()) / 30.0f, 0.3f, 1.0f);
      Pan(0, master * 0.35f * amount, k.gainL, k.gainR);
      k.loop = true;
      k.held = globalPause;
      out.push_back(k);
    }
    // A fall from 60 to 30 between two updates counts as a crash, one from 60 to 40 does not.
    // lastSpeed_ is kept up during a pause too, so resuming compares against a recent speed.
    if (lastSpeed_ - speed > 25.0f && !globalPause) {
      ++crashKey_;
      crashUntil_ = now_ + 0.9;
    }
    lastSpeed_ = speed;
  }
  if (now_ < crashUntil_) {
    Voice c;
    c.key = kCrashBase + crashKey_;
    c.clip = crash_;
    Pan(0, master * 0.8f, c.gainL, c.gainR);
    c.held = globalPause;
    out.push_back(c);
  }
  if (now_ < clickUntil_) {
    Voice c;
    c.key = kClickBase + clickKey_;
    c.clip = click_;
    Pan(0, master * 0.6f, c.gainL, c.gainR);
    // Unlike the other voices it is not tied to the global pause, so clicks can be heard in a
    // paused game.
    out.push_back(c);
  }
  Publish(std::move(out));
}

void AudioOutput::Publish(std::vector<Voice> v) {
  std::lock_guard<std::mutex> lock(mutex_);
  // The list was built without the lock, so the audio thread waits just for this move.
  wanted_ = std::move(v);
}

int AudioOutput::voices() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return static_cast<int>(wanted_.size());
}

void AudioOutput::Mix(int16_t* out, int frames) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Voices no longer wanted stop; new ones start where their source is.
  for (auto it = playing_.begin(); it != playing_.end();) {
    const bool keep = std::any_of(wanted_.begin(), wanted_.end(),
                                  [&](const Voice& w) { return w.key == it->first; });
    it = keep ? std::next(it) : playing_.erase(it);
  }
  for (const Voice& w : wanted_) {
    auto [it, fresh] = playing_.try_emplace(w.key);
    // A known key keeps its position and takes over the new gains and rate, so volume and pitch
    // change without a restart.
    if (fresh) it->second.pos = w.startAt;
    it->second.v = w;
  }
  std::vector<float> acc(static_cast<size_t>(frames) * 2, 0.0f);
  for (auto& [key, p] : playing_) {
    const Voice& v = p.v;
    // Finished voices stay in playing_ while they are wanted; erasing them would start them again
    // on the next call. Held ones keep their position for the resume.
    if (p.done || v.held || !v.clip || v.clip->frames() == 0) continue;
    const int n = v.clip->frames();
    const float* s = v.clip->samples.data();
    for (int i = 0; i < frames; ++i) {
      if (p.pos >= n) {
        if (!v.loop) {
          p.done = true;
          break;
        }
        p.pos = std::fmod(p.pos, static_cast<double>(n));
      }
      const int i0 = static_cast<int>(p.pos);
      // The last frame blends into the first when looping, otherwise into itself, which avoids
      // reading past the end.
      const int i1 = i0 + 1 < n ? i0 + 1 : (v.loop ? 0 : i0);
      const float f = static_cast<float>(p.pos - i0);
      // At position 10.25 the result is three quarters of frame 10 and one quarter of frame 11.
      acc[i * 2] += v.gainL * (s[i0 * 2] + f * (s[i1 * 2] - s[i0 * 2]));
      acc[i * 2 + 1] += v.gainR * (s[i0 * 2 + 1] + f * (s[i1 * 2 + 1] - s[i0 * 2 + 1]));
      p.pos += v.rate;
    }
  }
  for (size_t i = 0; i < acc.size(); ++i) {
    const float x = std::tanh(acc[i]);  // soft limit rather than wrap when voices pile up
    // tanh stays within -1..1, so the result is at most 32000 and fits 16 bits; a sum of 2.0
    // becomes 30849.
    out[i] = static_cast<int16_t>(std::lround(x * 32000.0f));
  }
}

}  // namespace tv
