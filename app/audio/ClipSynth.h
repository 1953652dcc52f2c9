#pragma once
#include <memory>
#include <string>
#include <vector>

namespace tv {

// The game's sounds, made by code at start-up (no sound files ship): stereo float samples at
// 44.1 kHz. A clip named in a scene gets the sound its name describes ("engine", "skid",
// "crash", "coin"/"pick", "checkpoint"/"chime", "tick", "click", "music"...); other names a soft
// blip, so nothing a scene plays is ever silent.
struct SynthClip {
  std::vector<float> samples;  // interleaved L R
  int frames() const { return static_cast<int>(samples.size() / 2); }
};

class ClipSynth {
 public:
  static constexpr int kRate = 44100;
  enum class Kind { Engine, Skid, Crash, Pickup, Checkpoint, WheelTick, Click, Music, Blip };

  static Kind KindOf(const std::string& clipName);
  // `seconds` <= 0: the kind's own length. Loops (engine, skid, music) join without a click.
  static std::shared_ptr<const SynthClip> Make(Kind kind, float seconds, unsigned variant = 0);
};

}  // namespace tv
