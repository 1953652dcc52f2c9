/*
 * Maps layer numbers to names and back through one table of 32 slots shared by the whole program.
 * The lookups and SetLayerName all go through Names(), which fills the table with the built-in
 * names on first use and registers a reset that restores them.
 */
#include "engine/physics/LayerMask.h"

#include <fmt/format.h>

#include <array>

#include "engine/core/Statics.h"
#include "engine/io/Debug.h"

namespace tv {
namespace {

std::array<std::string, 32> BuiltIn() {
  std::array<std::string, 32> n;
  n[0] = "Default";
  n[1] = "TransparentFX";
  n[2] = "Ignore Raycast";
  n[4] = "Water";
  n[5] = "UI";
  return n;
}

std::array<std::string, 32>& Names() {
  static std::array<std::string, 32> names = BuiltIn();
  static const bool once =
      (RegisterStaticReset("LayerMask::names", [] { names = BuiltIn(); }), true);
  (void)once;
  return names;
}

}  // namespace

int LayerMask::NameToLayer(const std::string& name) {
  // Unnamed slots hold empty strings, so without this check an empty name would match the first of
  // them.
  if (name.empty()) return -1;
  const auto& n = Names();
  for (int i = 0; i < 32; ++i)
    if (n[static_cast<size_t>(i)] == name) return i;
  return -1;
}

std::string LayerMask::LayerToName(int layer) {
  if (layer < 0 || layer >= 32) return {};
  return Names()[static_cast<size_t>(layer)];
}

int LayerMask::GetMask(std::initializer_list<std::string> names) {
  int mask = 0;
  for (const auto& s : names) {
    const int l = NameToLayer(s);
    // Each known name sets the bit of its layer: "Water" and "UI" are layers 4 and 5, giving 16 +
    // 32 = 48.
    if (l >= 0) mask |= 1 << l;
  }
  return mask;
}

void LayerMask::SetLayerName(int layer, const std::string& name) {
  if (layer < 0 || layer >= 32) {
    Debug::LogError(
        fmt::format("Layer {} is out of range 0..31; the name {} is not set", layer, name));
    return;
  }
  Names()[static_cast<size_t>(layer)] = name;
}

}  // namespace tv
