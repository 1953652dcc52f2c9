#pragma once
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/audio/ClipSynth.h"

namespace tv {

class World;

// The game's sound through SDL2_mixer: every playing AudioSource of the loaded scenes (its clip
// synthesised from its name, 3D volume and pan from the listener when it is spatial, pitch as
// playback rate, looping, one-shots), the music player's track, and the player car's own
// sounds: an engine note whose pitch follows the revs, tyre skid while sliding, a crash on a
// sudden stop. Global volume, pause and mute are honoured; a paused game is silent.
//
// The main loop describes what should sound after every frame; SDL_mixer's thread mixes it.
class AudioOutput {
 public:
  AudioOutput();
  ~AudioOutput();
  AudioOutput(const AudioOutput&) = delete;
  AudioOutput& operator=(const AudioOutput&) = delete;

  // False (with the reason) when no audio device opens; the game then runs without sound.
  bool Open(std::string& why);
  bool open() const { return open_; }
  // After every frame: what the world's sources and the player's car sound like now.
  void Update(World& world);
  // The application in the background: the device stops.
  void SetSuspended(bool suspended);
  // A UI control took a tap.
  void Click();

  // The clip sound for a name, made once.
  std::shared_ptr<const SynthClip> ClipFor(const std::string& name, float seconds);

  struct Voice {
    long long key = 0;
    std::shared_ptr<const SynthClip> clip;
    float gainL = 0, gainR = 0;
    float rate = 1;  // source frames per output frame
    bool loop = false;
    bool held = false;   // paused: keeps its place, silent
    double startAt = 0;  // for a new voice: the first frame
  };
  // What the mixer heard last (tests).
  int voices() const;
  // Mixes `frames` of output into `out` (interleaved stereo S16), as the device's thread does.
  void Mix(int16_t* out, int frames);

 private:
  void Publish(std::vector<Voice> v);
  struct Playing {
    Voice v;
    double pos = 0;
    bool done = false;
  };
  mutable std::mutex mutex_;
  std::vector<Voice> wanted_;
  std::map<long long, Playing> playing_;  // mixer thread only (under the mutex)
  std::map<std::string, std::shared_ptr<const SynthClip>> clips_;
  std::shared_ptr<const SynthClip> engine_, skid_, crash_, click_;
  std::vector<std::shared_ptr<const SynthClip>> music_;
  long long crashKey_ = 0, clickKey_ = 0;
  float lastSpeed_ = 0;
  double crashUntil_ = 0, clickUntil_ = 0;
  double now_ = 0;
  bool open_ = false;
};

}  // namespace tv
