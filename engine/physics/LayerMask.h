#pragma once
#include <initializer_list>
#include <string>

namespace tv {

// 32 named layers. The built-in names are always there; content names the others at start-up.
struct LayerMask {
  int value = 0;

  static constexpr int kDefault = 0;
  static constexpr int kIgnoreRaycast = 2;
  static constexpr int kAllLayers = ~0;
  // Every layer but "Ignore Raycast", what a query uses when it is not told otherwise.
  static constexpr int kDefaultRaycastLayers = ~(1 << kIgnoreRaycast);

  // -1 for an unknown name (no log line: callers probe names on purpose).
  static int NameToLayer(const std::string& name);
  static std::string LayerToName(int layer);  // empty when unnamed or out of range
  // Bits of the named layers; unknown names add nothing.
  static int GetMask(std::initializer_list<std::string> names);
  // Names a layer (8..31 are free for content); out of range is one logged error.
  static void SetLayerName(int layer, const std::string& name);

  bool Contains(int layer) const { return layer >= 0 && layer < 32 && (value >> layer) & 1; }
};

}  // namespace tv
