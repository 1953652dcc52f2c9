#pragma once
#include <string>

namespace tv {

// Specialised beside an asset type (materials, clips) so registered fields of that type are
// asset references by path. A specialisation gives:
//   static constexpr const char* kType;          // "Material", "AudioClip", ...
//   static std::string PathOf(const T&);         // "" for none
//   static T Load(const std::string& path);      // "" gives none, silently
template <class T>
struct AssetTraits;

}  // namespace tv
