// The body-kit files in the data folder may hold anything (an older install, a peer, a damaged
// disk). Any bytes read as each catalogue file and as a car's file: no crash, the catalogue keeps
// its length, and what is written next parses back.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/io/Debug.h"
#include "engine/io/Json.h"
#include "game/garage/CarParts.h"
#include "game/garage/CustomizationCatalogue.h"

namespace {
void RegisterOnce() {
  static const bool done = [] {
    tv::Json d = tv::Json::object();
    const char* classes[] = {"ChangableWheels", "ColorChange", "ChangeSpolier", "ChangeRimColor",
                             "TrailLightColor", "ChangeSmoke", "ChangeNeo",     "SpoilerColor"};
    for (const char* c : classes)
      d[c] = tv::Json::array({{{"Unlocked", true}}, {{"Unlocked", false}}, {{"TotalVideo", 2}}});
    tv::customization::RegisterCatalogues(d);
    return true;
  }();
  (void)done;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tv::Debug::SetStderr(false);
  RegisterOnce();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  auto j = tv::ParseJson(text);
  if (!j) return 0;
  for (int c = 0; c < tv::customization::kFiledCategories; ++c) {
    tv::customization::ApplyCatalogueFile(c, *j);
    if (tv::customization::Count(c) != 3) __builtin_trap();
    const tv::Json out = tv::customization::CatalogueFileJson(c);
    if (!tv::ParseJson(out.dump(2, ' ', false, tv::Json::error_handler_t::replace)))
      __builtin_trap();
  }
  tv::CarSaveData s;
  tv::CarParts::ReadSaveData(*j, s);
  return 0;
}
