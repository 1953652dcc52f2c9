/*
 * Builds eight body-kit catalogues from a data document, keeps one working copy of each in memory
 * and turns their progress into JSON and back. RegisterCatalogues parses the lists into assets,
 * the first Instance() call copies an asset, and Entry then hands out pointers into that copy.
 * ApplyCatalogueFile overlays saved progress on the copy and CatalogueFileJson writes it out; the
 * two share the Extra lists, which carry entries the catalogue has no place for. Registration has
 * to come before the first Instance() call, because a failed load is kept as an empty catalogue
 * until the statics are reset.
 */
#include "game/garage/CustomizationCatalogue.h"

#include <fmt/format.h>

#include <charconv>
#include <memory>

#include "engine/core/Statics.h"
#include "engine/io/Debug.h"
#include "engine/io/Resources.h"

namespace tv {
namespace {

// Entries past the catalogue read from each file: a newer install may list more, and a save must
// not drop what it could not use.
std::vector<Json>& Extra(int category) {
  // One list per category. The index is not checked here, so callers must pass 0..7; those below
  // pass constants from their switch cases.
  static std::vector<Json> extra[customization::kCategories];
  static const bool reset = TV_STATIC_RESET("CustomizationCatalogue::extra", [] {
    for (auto& e : extra) e.clear();
  });
  (void)reset;
  return extra[category];
}

// The static belongs to the type T, not to the path, so each catalogue type must be used with a
// single path.
template <class T>
T& InstanceOf(const char* path) {
  static std::unique_ptr<T> instance;
  // Registered once: a lookup happens for every button of the strip on every scroll.
  static const bool reset =
      TV_STATIC_RESET(std::string("CustomizationCatalogue::") + path, [] { instance.reset(); });
  (void)reset;
  // A missing asset also fills the instance, so later calls return the same empty catalogue and do
  // not try the load again.
  if (!instance) {
    // A copy: the registered asset stays as shipped, so a new world starts from it again.
    if (auto asset = Resources::Load<T>(path))
      instance = std::make_unique<T>(*asset);
    else
      instance = std::make_unique<T>();
  }
  return *instance;
}

// For entries that name their counters watchVideo and totalVideos (wheels and spoilers). The view
// points into the vector, so it must not be kept across a change of the list's size or a reset of
// the instance.
template <class E>
CatalogueEntryView ViewVideos(std::vector<E>& list, int i) {
  if (i < 0 || i >= static_cast<int>(list.size())) return {};
  E& e = list[static_cast<size_t>(i)];
  return {&e.watchVideo, &e.totalVideos, &e.Unlocked};
}
// The same view for the colour types, whose counters are named WatchedVideo and TotalVideo.
template <class E>
CatalogueEntryView ViewVideo(std::vector<E>& list, int i) {
  if (i < 0 || i >= static_cast<int>(list.size())) return {};
  E& e = list[static_cast<size_t>(i)];
  return {&e.WatchedVideo, &e.TotalVideo, &e.Unlocked};
}

// File members of each entry type, in file order.
Json ToFile(const ChangableWheel& e) {
  Json j = Json::object();
  j["WheelPrice"] = e.WheelPrice;
  j["totalVideos"] = e.totalVideos;
  j["watchVideo"] = e.watchVideo;
  j["Unlocked"] = e.Unlocked;
  return j;
}
// Prices, totals and Selected go into the file, but ApplyCatalogueFile takes back only the watched
// counter and the unlocked flag, so the shipped asset stays the source for the rest.
Json ToFile(const ChangeSpoliers& e) {
  Json j = Json::object();
  j["SpolierNumber"] = e.SpolierNumber;
  j["SpolierPrice"] = e.SpolierPrice;
  j["totalVideos"] = e.totalVideos;
  j["watchVideo"] = e.watchVideo;
  j["Unlocked"] = e.Unlocked;
  j["Selected"] = e.Selected;
  return j;
}
// A template because NeoColor does not derive from ColorEntry; it only has the same four members.
template <class E>
Json ColorToFile(const E& e) {
  Json j = Json::object();
  j["TotalVideo"] = e.TotalVideo;
  j["WatchedVideo"] = e.WatchedVideo;
  j["CoinsPrice"] = e.CoinsPrice;
  j["Unlocked"] = e.Unlocked;
  return j;
}

// The branch must be "if constexpr": ToFile has no overload for the colour types, and ColorToFile
// would not compile for wheels or spoilers.
template <class E>
Json ListJson(const std::vector<E>& list, int category) {
  Json a = Json::array();
  for (const E& e : list) {
    if constexpr (std::is_same_v<E, ChangableWheel> || std::is_same_v<E, ChangeSpoliers>)
      a.push_back(ToFile(e));
    else
      a.push_back(ColorToFile(e));
  }
  // Unused entries go last, which gives them back their old positions. With 5 catalogue entries
  // and a file of 7, entries 5 and 6 are written at 5 and 6 again.
  for (const Json& x : Extra(category)) a.push_back(x);
  return a;
}

// The current value is passed as the fallback, so an absent member leaves the entry as it was.
template <class E>
void ReadVideos(const Json& f, E& e) {
  e.watchVideo = JsonGet<int>(f, "watchVideo", e.watchVideo);
  e.Unlocked = JsonGet<bool>(f, "Unlocked", e.Unlocked);
}
template <class E>
void ReadVideo(const Json& f, E& e) {
  e.WatchedVideo = JsonGet<int>(f, "WatchedVideo", e.WatchedVideo);
  e.Unlocked = JsonGet<bool>(f, "Unlocked", e.Unlocked);
}

// Matches file entries to catalogue entries by position alone. With 3 in the catalogue and 5 in
// the file, 0..2 are read in place and 3..4 go to Extra.
template <class E, class R>
void ApplyList(std::vector<E>& list, const Json& arr, int category, R read) {
  std::vector<Json>& extra = Extra(category);
  // Without this, applying a file twice would store its surplus entries twice and the next save
  // would grow.
  extra.clear();
  for (size_t i = 0; i < arr.size(); ++i) {
    if (i < list.size())
      read(arr[i], list[i]);  // JsonGet ignores a member (or an entry) of the wrong type
    else
      extra.push_back(arr[i]);
  }
}

// ---- reading the shipped catalogue assets ----

void Bad(const std::string& catalogue, size_t i, const std::string& what) {
  Debug::LogError(fmt::format("customization catalogue {}: entry {}: {}", catalogue, i, what));
}

// Accepts "#RRGGBB", "#RRGGBBAA" or an array of 3 or 4 numbers. On failure it returns false and
// leaves out untouched, so the entry keeps its default colour.
bool ReadColor(const Json& v, Color& out) {
  if (v.is_string()) {
    const std::string s = v.get<std::string>();
    if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
      unsigned long x = 0;
      const char* end = s.data() + s.size();
      auto r = std::from_chars(s.data() + 1, end, x, 16);
      // from_chars stops at the first character that is not a hex digit, so the end check is what
      // rejects a string such as "#12G456".
      if (r.ec != std::errc() || r.ptr != end) return false;
      const bool alpha = s.size() == 9;
      // Eight digits carry alpha in the low byte, which is shifted off first. "#FF800040" gives
      // rgb 0xFF8000, so red is 1, green 128/255, blue 0 and alpha 64/255.
      const unsigned long rgb = alpha ? x >> 8 : x;
      out = Color(((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f,
                  (rgb & 0xff) / 255.0f, alpha ? (x & 0xff) / 255.0f : 1.0f);
      return true;
    }
    return false;
  }
  if (!v.is_array() || (v.size() != 3 && v.size() != 4)) return false;
  // Starting from ones makes a three-number array opaque. Array numbers are used as they are, not
  // divided by 255.
  float c[4] = {1, 1, 1, 1};
  for (size_t k = 0; k < v.size(); ++k) {
    if (!v[k].is_number()) return false;
    c[k] = v[k].get<float>();
  }
  out = Color(c[0], c[1], c[2], c[3]);
  return true;
}

// Reads one member of one asset entry, choosing the accepted JSON type from the type of the
// target. An absent key silently keeps the default; a present one that does not fit keeps it too,
// but is logged. It holds references, so it must not outlive the readEntry call it is made for.
struct AssetReader {
  const std::string& catalogue;
  const Json& e;
  size_t i;
  template <class T>
  void operator()(const char* key, T& out) const {
    auto it = e.find(key);
    if (it == e.end()) return;
    if constexpr (std::is_same_v<T, Color>) {
      if (ReadColor(*it, out)) return;
    } else if constexpr (std::is_same_v<T, PrefabRef>) {
      if (it->is_string()) return void(out.name = it->template get<std::string>());
    } else if constexpr (std::is_same_v<T, int>) {
      if (it->is_number_integer()) {
        // The sentinel always differs from out, so a second read with out as fallback settles a
        // doubtful result. With out 0 the sentinel is 1: a real 1 comes back as 1 both times and
        // is stored, while a number too large for int gives 1 and then 0, and is logged.
        const int sentinel = out == 0 ? 1 : 0;  // tells "did not fit" from a real value
        const int got = JsonGet<int>(e, key, sentinel);
        if (got != sentinel || JsonGet<int>(e, key, out) == sentinel) return void(out = got);
      }
    } else if constexpr (std::is_same_v<T, bool>) {
      if (it->is_boolean()) return void(out = it->template get<bool>());
    } else if constexpr (std::is_same_v<T, std::string>) {
      if (it->is_string()) return void(out = it->template get<std::string>());
    }
    // Reached only when no branch above returned, that is, when the value was not accepted.
    Bad(catalogue, i, fmt::format("\"{}\" has the wrong type", key));
  }
};

// A class absent from the document gives an empty list without a log line, while a value that is
// not a list is logged.
template <class E, class F>
void ReadAssetList(const Json& data, const std::string& cls, const std::string& path,
                   std::vector<E>& out, F readEntry) {
  auto it = data.find(cls);
  if (it == data.end()) return;
  if (!it->is_array()) {
    Debug::LogError(fmt::format("customization catalogue {}: not a list; it stays empty", cls));
    return;
  }
  for (size_t i = 0; i < it->size(); ++i) {
    E e;
    const Json& j = (*it)[i];
    if (!j.is_object())
      Bad(cls, i, "not an object");
    else
      readEntry(AssetReader{cls, j, i}, e);
    // Pushed even when the entry was bad, because saves and Entry address entries by index and a
    // gap would shift all later ones.
    out.push_back(e);
  }
  (void)path;
}

// The member pointer tells which vector of C to fill. The asset is registered even when its list
// is absent or malformed, so a later load finds an empty catalogue.
template <class C, class E, class F>
void RegisterOne(const Json& data, const char* cls, const char* path, std::vector<E> C::*list,
                 F readEntry) {
  auto asset = std::make_shared<C>();
  ReadAssetList(data, cls, path, (*asset).*list, readEntry);
  Resources::Register<C>(path, asset);
}

template <class E>
void ReadColorEntry(const AssetReader& r, E& e) {
  r("color", e.color);
  r("ColorImage", e.ColorImage);
  r("TotalVideo", e.TotalVideo);
  r("WatchedVideo", e.WatchedVideo);
  r("CoinsPrice", e.CoinsPrice);
  r("Unlocked", e.Unlocked);
}

}  // namespace

// The paths in these accessors must equal those in RegisterCatalogues; a mismatch yields an empty
// catalogue.
ChangableWheels& ChangableWheels::Instance() {
  return InstanceOf<ChangableWheels>("Wheels/ChangableWheels");
}
ColorChange& ColorChange::Instance() { return InstanceOf<ColorChange>("Color/ColorChange"); }
ChangeSpolier& ChangeSpolier::Instance() {
  return InstanceOf<ChangeSpolier>("Spolier/ChangeSpolier");
}
ChangeRimColor& ChangeRimColor::Instance() {
  return InstanceOf<ChangeRimColor>("RimColor/ChangeRimColor");
}
TrailLightColor& TrailLightColor::Instance() {
  return InstanceOf<TrailLightColor>("TrailLightColor/TrailLightColor");
}
ChangeSmoke& ChangeSmoke::Instance() { return InstanceOf<ChangeSmoke>("Smoke/ChangeSmoke"); }
ChangeNeo& ChangeNeo::Instance() { return InstanceOf<ChangeNeo>("Neo/ChangeNeo"); }
SpoilerColor& SpoilerColor::Instance() {
  return InstanceOf<SpoilerColor>("SpoilerColor/SpoilerColor");
}

namespace customization {

// The category numbers are repeated in Entry, ListMember, CatalogueFileJson and
// ApplyCatalogueFile, so a new or moved category must be changed in all of them. Entries held in
// Extra are not counted.
int Count(int category) {
  switch (category) {
    case 0:
      return static_cast<int>(ChangableWheels::Instance().wheels.size());
    case 1:
      return static_cast<int>(ColorChange::Instance().Colors.size());
    case 2:
      return static_cast<int>(ChangeSpolier::Instance().Spoiler.size());
    case 3:
      return static_cast<int>(ChangeRimColor::Instance().RimsColor.size());
    case 4:
      return static_cast<int>(TrailLightColor::Instance().TrailLightCl.size());
    case 5:
      return static_cast<int>(ChangeSmoke::Instance().Colors.size());
    case 6:
      return static_cast<int>(ChangeNeo::Instance().NeoC.size());
    case 7:
      return static_cast<int>(SpoilerColor::Instance().Colors.size());
    default:
      return 0;
  }
}

// Writing through the returned pointers changes the live catalogue, and the next CatalogueFileJson
// call picks the change up.
CatalogueEntryView Entry(int category, int i) {
  switch (category) {
    case 0:
      return ViewVideos(ChangableWheels::Instance().wheels, i);
    case 1:
      return ViewVideo(ColorChange::Instance().Colors, i);
    case 2:
      return ViewVideos(ChangeSpolier::Instance().Spoiler, i);
    case 3:
      return ViewVideo(ChangeRimColor::Instance().RimsColor, i);
    case 4:
      return ViewVideo(TrailLightColor::Instance().TrailLightCl, i);
    case 5:
      return ViewVideo(ChangeSmoke::Instance().Colors, i);
    case 6:
      return ViewVideo(ChangeNeo::Instance().NeoC, i);
    case 7:
      return ViewVideo(SpoilerColor::Instance().Colors, i);
    default:
      return {};
  }
}

// The view needs no null check because i stays below Count. An unknown category counts 0 and gives
// false.
bool AnyUnlocked(int category) {
  const int n = Count(category);
  for (int i = 0; i < n; ++i)
    if (*Entry(category, i).unlocked) return true;
  return false;
}

// The table ends at category 6, so the bound is kFiledCategories and not kCategories; 7 would read
// past it.
const char* FileName(int category) {
  static const char* const kFiles[] = {
      "/WheelsData.json",      "/ColorData.json",   "/SpoilerData.json", "/RimData.json",
      "/TrailLightColor.json", "/ChangeSmoke.json", "/ChangeNeo.json"};
  return category >= 0 && category < kFiledCategories ? kFiles[category] : "";
}

// These names must match the keys set in CatalogueFileJson, since ApplyCatalogueFile finds the
// list by them. "Colors" can serve three categories because each document holds one category.
const char* ListMember(int category) {
  static const char* const kLists[] = {"wheels",       "Colors", "Spoiler", "RimsColor",
                                       "TrailLightCl", "Colors", "NeoC",    "Colors"};
  return category >= 0 && category < kCategories ? kLists[category] : "";
}

// An unknown category returns an empty object, without "name" or "hideFlags". Category 7 gets a
// full document even though FileName has none for it.
Json CatalogueFileJson(int category) {
  Json j = Json::object();
  std::string name;
  switch (category) {
    case 0:
      j["wheels"] = ListJson(ChangableWheels::Instance().wheels, 0),
      name = ChangableWheels::Instance().name;
      break;
    case 1:
      j["Colors"] = ListJson(ColorChange::Instance().Colors, 1),
      name = ColorChange::Instance().name;
      break;
    case 2:
      j["Spoiler"] = ListJson(ChangeSpolier::Instance().Spoiler, 2),
      name = ChangeSpolier::Instance().name;
      break;
    case 3:
      j["RimsColor"] = ListJson(ChangeRimColor::Instance().RimsColor, 3),
      name = ChangeRimColor::Instance().name;
      break;
    case 4:
      j["TrailLightCl"] = ListJson(TrailLightColor::Instance().TrailLightCl, 4),
      name = TrailLightColor::Instance().name;
      break;
    case 5:
      j["Colors"] = ListJson(ChangeSmoke::Instance().Colors, 5),
      name = ChangeSmoke::Instance().name;
      break;
    case 6:
      j["NeoC"] = ListJson(ChangeNeo::Instance().NeoC, 6), name = ChangeNeo::Instance().name;
      break;
    case 7:
      j["Colors"] = ListJson(SpoilerColor::Instance().Colors, 7),
      name = SpoilerColor::Instance().name;
      break;
    default:
      return j;
  }
  j["name"] = name;
  j["hideFlags"] = 0;
  return j;
}

// The shape is checked before anything is touched, so a false result leaves both the catalogue and
// its Extra list unchanged.
bool ApplyCatalogueFile(int category, const Json& file) {
  const char* member = ListMember(category);
  if (!file.is_object() || !file.contains(member) || !file[member].is_array()) return false;
  const Json& a = file[member];
  // ReadVideos and ReadVideo are templates and cannot be passed by name alone; these generic
  // lambdas let ApplyList pick the entry type.
  auto videos = [](const Json& f, auto& e) { ReadVideos(f, e); };
  auto video = [](const Json& f, auto& e) { ReadVideo(f, e); };
  switch (category) {
    case 0:
      ApplyList(ChangableWheels::Instance().wheels, a, 0, videos);
      break;
    case 1:
      ApplyList(ColorChange::Instance().Colors, a, 1, video);
      break;
    case 2:
      ApplyList(ChangeSpolier::Instance().Spoiler, a, 2, videos);
      break;
    case 3:
      ApplyList(ChangeRimColor::Instance().RimsColor, a, 3, video);
      break;
    case 4:
      ApplyList(TrailLightColor::Instance().TrailLightCl, a, 4, video);
      break;
    case 5:
      ApplyList(ChangeSmoke::Instance().Colors, a, 5, video);
      break;
    case 6:
      ApplyList(ChangeNeo::Instance().NeoC, a, 6, video);
      break;
    case 7:
      ApplyList(SpoilerColor::Instance().Colors, a, 7, video);
      break;
    default:
      return false;
  }
  return true;
}

// Replaces nothing already in use: an instance copied earlier keeps its data until it is reset.
// The strings given to r are the keys of the data document and must match it exactly.
void RegisterCatalogues(const Json& data) {
  RegisterOne(data, "ChangableWheels", "Wheels/ChangableWheels", &ChangableWheels::wheels,
              [](const AssetReader& r, ChangableWheel& e) {
                r("wheel", e.wheel);
                r("WheelIcon", e.WheelIcon);
                r("WheelPrice", e.WheelPrice);
                r("totalVideos", e.totalVideos);
                r("watchVideo", e.watchVideo);
                r("Unlocked", e.Unlocked);
              });
  RegisterOne(data, "ColorChange", "Color/ColorChange", &ColorChange::Colors,
              [](const AssetReader& r, ColorCh& e) { ReadColorEntry(r, e); });
  RegisterOne(data, "ChangeSpolier", "Spolier/ChangeSpolier", &ChangeSpolier::Spoiler,
              [](const AssetReader& r, ChangeSpoliers& e) {
                r("SpolierIcon", e.SpolierIcon);
                r("SpolierNumber", e.SpolierNumber);
                r("SpolierPrice", e.SpolierPrice);
                r("totalVideos", e.totalVideos);
                r("watchVideo", e.watchVideo);
                r("Unlocked", e.Unlocked);
                r("Selected", e.Selected);
              });
  RegisterOne(data, "ChangeRimColor", "RimColor/ChangeRimColor", &ChangeRimColor::RimsColor,
              [](const AssetReader& r, RimColor& e) { ReadColorEntry(r, e); });
  RegisterOne(data, "TrailLightColor", "TrailLightColor/TrailLightColor",
              &TrailLightColor::TrailLightCl,
              [](const AssetReader& r, TrailLight& e) { ReadColorEntry(r, e); });
  RegisterOne(data, "ChangeSmoke", "Smoke/ChangeSmoke", &ChangeSmoke::Colors,
              [](const AssetReader& r, Smoke& e) { ReadColorEntry(r, e); });
  // Neo entries hold two colours under their own keys, so ReadColorEntry does not fit them.
  RegisterOne(data, "ChangeNeo", "Neo/ChangeNeo", &ChangeNeo::NeoC,
              [](const AssetReader& r, NeoColor& e) {
                r("colorN", e.colorN);
                r("ColorE", e.ColorE);
                r("ColorImage", e.ColorImage);
                r("TotalVideo", e.TotalVideo);
                r("WatchedVideo", e.WatchedVideo);
                r("CoinsPrice", e.CoinsPrice);
                r("Unlocked", e.Unlocked);
              });
  RegisterOne(data, "SpoilerColor", "SpoilerColor/SpoilerColor", &SpoilerColor::Colors,
              [](const AssetReader& r, ColorSp& e) { ReadColorEntry(r, e); });
}

}  // namespace customization
}  // namespace tv
