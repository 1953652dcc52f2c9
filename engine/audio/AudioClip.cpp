/*
 * Creates sound clip descriptions with usable values, shows their name and length to reflection,
 * and resolves asset paths to clips.
 */
#include "engine/audio/AudioClip.h"
#include "engine/io/Resources.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/io/Debug.h"

namespace tv {

void AudioClip::Reflect(Reflector<AudioClip>& r) {
  r.Property("name", [](AudioClip* c) { return c->name(); });
  r.Property("length", &AudioClip::length);
}

// Takes the values as given; the checks are in Create.
AudioClip::AudioClip(std::string name, float length, int frequency, int channels)
    : name_(std::move(name)), length_(length), frequency_(frequency), channels_(channels) {}

std::shared_ptr<AudioClip> AudioClip::Create(const std::string& name, float lengthSeconds,
                                             int frequency, int channels) {
  // The finite test is needed as well, because NaN is not less than 0 and would pass the second
  // one.
  if (!std::isfinite(lengthSeconds) || lengthSeconds < 0.0f) {
    Debug::LogError(
        fmt::format("Audio clip {}: length {} is not usable, taken as 0", name, lengthSeconds));
    lengthSeconds = 0.0f;
  }
  // A frequency or channel count of 0 or less falls back to 44100 or 2.
  return std::make_shared<AudioClip>(name, lengthSeconds, frequency > 0 ? frequency : 44100,
                                     channels > 0 ? channels : 2);
}

}  // namespace tv

namespace tv {
Ref<AudioClip> AssetTraits<Ref<AudioClip>>::Load(const std::string& path) {
  // An empty path gives a null Ref.
  if (path.empty()) return nullptr;
  auto c = Resources::Load<AudioClip>(path);
  return Ref<AudioClip>(c.get());  // content keeps the clip alive in Resources
}
}  // namespace tv
