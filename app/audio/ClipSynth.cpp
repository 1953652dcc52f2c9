/*
 * Turns a clip name into sound in two steps. KindOf picks a Kind from words found in the name, and
 * Make renders that Kind sample by sample into an interleaved stereo buffer. Nothing is kept
 * between calls: the pitch, noise and envelope of a clip follow from the kind, length and variant
 * passed in. Most kinds share one pattern, an oscillator or filtered noise multiplied by a
 * decaying exponential.
 */
#include "app/audio/ClipSynth.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <random>

namespace tv {
namespace {

constexpr float kTau = 6.28318530718f;

bool Has(const std::string& s, std::initializer_list<const char*> words) {
  for (const char* w : words)
    if (s.find(w) != std::string::npos) return true;
  return false;
}

// Takes the phase in cycles, not radians, so callers pass f * t without kTau. It rises from -1 to
// 1 once per cycle: phase 0.25 gives 0.5, and phase 0.5 wraps to -1.
float Saw(float phase) { return 2.0f * (phase - std::floor(phase + 0.5f)); }

}  // namespace

// Matches substrings in lower case, and the first group that fits wins, so the order of the tests
// matters. "coin_hit" is a Crash because that group is tested before Pickup, and "reverse" is an
// Engine through "rev".
ClipSynth::Kind ClipSynth::KindOf(const std::string& name) {
  std::string s = name;
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (Has(s, {"music", "song", "theme", "bgm", "menu_loop"})) return Kind::Music;
  if (Has(s, {"engine", "motor", "idle", "rev"})) return Kind::Engine;
  if (Has(s, {"skid", "drift", "tyre", "tire", "screech"})) return Kind::Skid;
  if (Has(s, {"crash", "hit", "collision", "impact", "damage", "bump"})) return Kind::Crash;
  if (Has(s, {"coin", "pick", "collect", "cash", "money", "reward"})) return Kind::Pickup;
  if (Has(s, {"checkpoint", "chime", "bell", "ring", "finish"})) return Kind::Checkpoint;
  if (Has(s, {"tick", "wheel", "spin", "peg"})) return Kind::WheelTick;
  if (Has(s, {"click", "button", "ui", "tap"})) return Kind::Click;
  return Kind::Blip;
}

std::shared_ptr<const SynthClip> ClipSynth::Make(Kind kind, float seconds, unsigned variant) {
  auto clip = std::make_shared<SynthClip>();
  // Indexed by the Kind value, so the entries must stay in the order of the enum and a new Kind
  // needs its own length here.
  static const float kDefault[] = {1.0f, 1.0f, 0.9f, 0.35f, 1.2f, 0.03f, 0.06f, 8.0f, 0.2f};
  // Long requests are cut to 120 s, which is 5,292,000 frames, to bound the memory. The minimum of
  // one frame below keeps a tiny positive length from giving an empty clip.
  float len = seconds > 0 ? std::min(seconds, 120.0f) : kDefault[static_cast<int>(kind)];
  const int n = std::max(1, static_cast<int>(len * kRate));
  clip->samples.assign(static_cast<size_t>(n) * 2, 0.0f);
  // A fixed seed makes the noise repeatable: the same variant draws the same sequence on each
  // call.
  std::minstd_rand rng(1234 + variant);
  std::uniform_real_distribution<float> noise(-1.0f, 1.0f);
  const auto put = [&](int i, float l, float r) {
    clip->samples[static_cast<size_t>(i) * 2] = l;
    clip->samples[static_cast<size_t>(i) * 2 + 1] = r;
  };
  // Loops use frequencies with whole cycles in the clip, so the seam is silent.
  const auto whole = [&](float f) { return std::max(1.0f, std::round(f * len)) / len; };
  switch (kind) {
    case Kind::Engine: {
      // A four-stroke burble at idle pitch; the player's revs raise the playback rate.
      const float f = whole(55.0f), f2 = whole(110.0f), wob = whole(7.0f);
      for (int i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float v = 0.45f * Saw(f * t) + 0.3f * std::sin(kTau * f2 * t) +
                        0.15f * Saw(2 * f2 * t) * (0.6f + 0.4f * std::sin(kTau * wob * t));
        put(i, v * 0.6f, v * 0.6f);
      }
      break;
    }
    case Kind::Skid: {
      float lp = 0;
      const float f = whole(820.0f), w = whole(5.0f);
      for (int i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / kRate;
        // One-pole low-pass: each frame moves 35% of the way to a new noise value, which takes the
        // harshest hiss off. From 0, two inputs of 1 give 0.35 and then 0.5775.
        lp += 0.35f * (noise(rng) - lp);
        const float tone = std::sin(kTau * f * t + 2.0f * std::sin(kTau * w * t));
        const float v = 0.35f * lp + 0.25f * tone;
        put(i, v, v);
      }
      break;
    }
    case Kind::Crash: {
      float lp = 0;
      for (int i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / kRate;
        lp += 0.2f * (noise(rng) - lp);
        const float env = std::exp(-t * 6.0f);
        // The phase (60 - 30t)t makes the pitch slide down as 60 - 60t Hz, from 60 Hz at the start
        // to 6 Hz at 0.9 s.
        const float thud = std::sin(kTau * (60.0f - 30.0f * t) * t) * std::exp(-t * 12.0f);
        const float v = (0.7f * lp + 0.6f * thud) * env;
        put(i, v, v * 0.9f);
      }
      break;
    }
    case Kind::Pickup: {
      for (int i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float f = t < len * 0.35f ? 987.8f : 1318.5f;  // B5 then E6
        // The envelope restarts every 0.35 of the length, so the second note is struck twice. In
        // the default 0.35 s clip the strikes fall at 0, 0.1225 and 0.245 s.
        const float env = std::exp(-std::fmod(t, len * 0.35f) * 9.0f);
        const float v = 0.4f * std::sin(kTau * f * t) * env;
        put(i, v, v);
      }
      break;
    }
    case Kind::Checkpoint: {
      // Ratios that are not whole numbers sound like a bell. The higher partials start quieter and
      // die away faster.
      const float partials[] = {1.0f, 2.76f, 5.4f};
      for (int i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / kRate;
        float v = 0;
        for (int k = 0; k < 3; ++k)
          v += std::sin(kTau * 880.0f * partials[k] * t) * std::exp(-t * (3.0f + 3.0f * k)) /
               static_cast<float>(k + 1);
        put(i, 0.35f * v, 0.35f * v);
      }
      break;
    }
    case Kind::WheelTick:
    case Kind::Click: {
      const float f = kind == Kind::Click ? 1800.0f : 3200.0f;
      for (int i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float v = (0.5f * std::sin(kTau * f * t) + 0.3f * noise(rng)) * std::exp(-t * 120.0f);
        put(i, v, v);
      }
      break;
    }
    case Kind::Music: {
      // Four chords, a bass on the beat and an arpeggio; the variant picks key and tempo.
      static const float roots[][4] = {
          {220.0f, 174.6f, 261.6f, 196.0f},  // Am F C G
          {196.0f, 246.9f, 164.8f, 220.0f},
          {261.6f, 220.0f, 174.6f, 196.0f},
      };
      const float* r = roots[variant % 3];
      // All timing scales with the length: 8 s gives 2 s per chord and 0.25 s per arpeggio note.
      const float bar = len / 4;
      const float step = bar / 8;
      for (int i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / kRate;
        // The cap keeps rounding in t / bar at the very end from indexing a fifth chord.
        const int chord = std::min(3, static_cast<int>(t / bar));
        const float root = r[chord];
        const float st = std::fmod(t, step);
        const int note = static_cast<int>(t / step) % 4;
        static const float arp[] = {1.0f, 1.2599f, 1.4983f, 2.0f};
        const float lead = std::sin(kTau * root * 2 * arp[note] * t) * std::exp(-st * 10.0f);
        const float bt = std::fmod(t, bar / 4);
        const float bass = Saw(root / 2 * t) * std::exp(-bt * 4.0f);
        const float pad =
            0.3f * std::sin(kTau * root * t) + 0.2f * std::sin(kTau * root * 1.5f * t);
        // Ramps over 5 ms at both ends, so the track starts and stops near zero and can loop
        // without a click.
        const float fade = std::min({1.0f, t * 200.0f, (len - t) * 200.0f});
        put(i, fade * (0.22f * lead + 0.18f * bass + 0.1f * pad),
            fade * (0.14f * lead + 0.18f * bass + 0.12f * pad));
      }
      break;
    }
    case Kind::Blip: {
      for (int i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float v = 0.3f * std::sin(kTau * 660.0f * t) * std::exp(-t * 10.0f);
        put(i, v, v);
      }
      break;
    }
  }
  return clip;
}

}  // namespace tv
