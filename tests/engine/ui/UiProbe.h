/*
 * Turns calls made through reflected operation names into text in the order they arrive, so a test
 * can check both sequence and arguments.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace tv::test {

// Records the registered operations scene bindings call on it.
class UiProbe : public MonoBehaviour {
  TV_CLASS(UiProbe, MonoBehaviour)
 public:
  static void Reflect(Reflector<UiProbe>& r) {
    r.Op("Hit", &UiProbe::Hit);
    r.Op("TakeFloat", &UiProbe::TakeFloat);
    r.Op("TakeBool", &UiProbe::TakeBool);
    r.Op("TakeInt", &UiProbe::TakeInt);
  }
  void Hit() { calls.push_back("Hit"); }
  void TakeFloat(float v) {
    calls.push_back("TakeFloat " + std::to_string(v));
    floats.push_back(v);
  }
  void TakeBool(bool b) { calls.push_back(std::string("TakeBool ") + (b ? "true" : "false")); }
  void TakeInt(int i) { calls.push_back("TakeInt " + std::to_string(i)); }
  std::vector<std::string> calls;
  // Kept beside the text because std::to_string prints six decimals, so 0.0000001 would read as
  // 0.000000 in calls.
  std::vector<float> floats;
};

}  // namespace tv::test
