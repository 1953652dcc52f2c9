#pragma once
#include <memory>
#include <string>

#include "engine/core/AssetTraits.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflector.h"

namespace tv {

// A sound asset: a name and a length. Content owns clips (registered in Resources by path);
// sources and game fields name them by Ref, which reads null once the asset is gone.
class AudioClip final : public Object {
 public:
  using BaseClass = void;
  static constexpr const char* kTypeName = "AudioClip";
  const ClassInfo& GetType() const override { return TypeOf<AudioClip>(); }
  static void Reflect(Reflector<AudioClip>& r);

  static std::shared_ptr<AudioClip> Create(const std::string& name, float lengthSeconds,
                                           int frequency = 44100, int channels = 2);

  std::string GetName() const override { return name_; }
  const std::string& name() const { return name_; }
  float length() const { return length_; }
  int frequency() const { return frequency_; }
  int channels() const { return channels_; }
  int samples() const { return static_cast<int>(length_ * static_cast<float>(frequency_)); }

  AudioClip(std::string name, float length, int frequency, int channels);

 private:
  std::string name_;
  float length_;
  int frequency_;
  int channels_;
};

// Clips are assets by path: a field holding one names it.
template <>
struct AssetTraits<Ref<AudioClip>> {
  static constexpr const char* kType = "AudioClip";
  static std::string PathOf(const Ref<AudioClip>& c) { return c ? c->name() : std::string(); }
  static Ref<AudioClip> Load(const std::string& path);
};

}  // namespace tv
