#pragma once
#include <functional>
#include <string>
#include <vector>

namespace tv {

// The kinds of asset a scene file can name ("Material", "Mesh", "Sprite", "AudioClip",
// "AnimationClip"), each with the check that a path names a real one. A kind nobody has
// registered accepts every path, so content can name assets before their back end exists.
struct AssetTypes {
  static void Register(const std::string& type, std::function<bool(const std::string&)> exists);
  static bool Known(const std::string& type);
  static bool Exists(const std::string& type, const std::string& path);
  static std::vector<std::string> Names();
};

}  // namespace tv
