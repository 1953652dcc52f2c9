#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Value.h"
#include "engine/io/Json.h"
#include "engine/math/Color.h"

namespace tv {

// The body-kit catalogues: data assets registered by content under their resource paths, copied
// into memory the first time a catalogue's Instance() is asked for, and kept until the world is
// torn down, so progress made in one scene is seen in the next.

struct ChangableWheel {
  PrefabRef wheel;        // the wheel model
  std::string WheelIcon;  // sprite
  int WheelPrice = 0;
  int totalVideos = 0;
  int watchVideo = 0;
  bool Unlocked = false;
};

struct ChangeSpoliers {
  std::string SpolierIcon;
  int SpolierNumber = 0;
  int SpolierPrice = 0;
  int totalVideos = 0;
  int watchVideo = 0;
  bool Unlocked = false;
  bool Selected = false;
};

// Body, rim, trail-light, smoke and spoiler colours share one shape.
struct ColorEntry {
  Color color = Color::white();
  std::string ColorImage;
  int TotalVideo = 0;
  int WatchedVideo = 0;
  int CoinsPrice = 0;
  bool Unlocked = false;
};
struct ColorCh : ColorEntry {};
struct RimColor : ColorEntry {};
struct TrailLight : ColorEntry {};
struct Smoke : ColorEntry {};
struct ColorSp : ColorEntry {};

struct NeoColor {
  Color colorN = Color::white();
  Color ColorE = Color::black();
  std::string ColorImage;
  int TotalVideo = 0;
  int WatchedVideo = 0;
  int CoinsPrice = 0;
  bool Unlocked = false;
};

struct ChangableWheels {
  static ChangableWheels& Instance();
  std::string name = "ChangableWheels";
  std::vector<ChangableWheel> wheels;
};
struct ColorChange {
  static ColorChange& Instance();
  std::string name = "ColorChange";
  std::vector<ColorCh> Colors;
};
struct ChangeSpolier {
  static ChangeSpolier& Instance();
  std::string name = "ChangeSpolier";
  std::vector<ChangeSpoliers> Spoiler;
};
struct ChangeRimColor {
  static ChangeRimColor& Instance();
  std::string name = "ChangeRimColor";
  std::vector<RimColor> RimsColor;
};
struct TrailLightColor {
  static TrailLightColor& Instance();
  std::string name = "TrailLightColor";
  std::vector<TrailLight> TrailLightCl;
};
struct ChangeSmoke {
  static ChangeSmoke& Instance();
  std::string name = "ChangeSmoke";
  std::vector<Smoke> Colors;
};
struct ChangeNeo {
  static ChangeNeo& Instance();
  std::string name = "ChangeNeo";
  std::vector<NeoColor> NeoC;
};
struct SpoilerColor {
  static SpoilerColor& Instance();
  std::string name = "SpoilerColor";
  std::vector<ColorSp> Colors;
};

// One entry of any category (0..7) seen through its counters; null members when the category
// or index is out of range.
struct CatalogueEntryView {
  int* watched = nullptr;
  int* total = nullptr;
  bool* unlocked = nullptr;
  explicit operator bool() const { return unlocked != nullptr; }
};

namespace customization {
constexpr int kCategories = 8;
constexpr int kFiledCategories = 7;  // spoiler colours keep their progress in memory only

int Count(int category);  // entries of the category, 0 for an unknown one
CatalogueEntryView Entry(int category, int index);
bool AnyUnlocked(int category);

// The catalogue file of a category ("/WheelsData.json", ...), empty for 7 and unknown ones.
const char* FileName(int category);
// Its top-level list member ("wheels", ...).
const char* ListMember(int category);

// The whole file as written: the list member, then "name" and "hideFlags".
Json CatalogueFileJson(int category);
// Copies the watched counters and unlocked flags of `file` into the catalogue. An entry whose
// members have the wrong type keeps its values; a short list leaves the rest alone. Entries past
// the catalogue are kept and written back on the next save. False when the file is not an
// object holding the list.
bool ApplyCatalogueFile(int category, const Json& file);

// Content: registers the catalogue assets from a data document holding one list per class name
// ("ChangableWheels": [...], ...). A bad entry keeps its place with defaults and one log line.
void RegisterCatalogues(const Json& data);
}  // namespace customization

}  // namespace tv
