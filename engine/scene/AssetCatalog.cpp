/*
 * Reads the JSON catalogues of a folder and makes their materials, sound clips, animations and
 * sprite names known to the engine. LoadAssetFolder hands each list to its loader, which registers
 * finished assets with Resources; sprites go into a map of their own. RegisterResourceAssetTypes
 * supplies the checks that tell whether an asset name exists, and these look in the same places. A
 * bad entry is reported and loading goes on with the next, so one mistake does not hide the
 * others.
 */
#include "engine/scene/AssetCatalog.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>

#include "engine/anim/AnimationClip.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Statics.h"
#include "engine/io/Debug.h"
#include "engine/io/Resources.h"
#include "engine/render/Material.h"
#include "engine/render/MeshLibrary.h"
#include "engine/scene/AssetTypes.h"
#include "engine/scene/SceneFile.h"

namespace tv {
namespace {
using Json = nlohmann::ordered_json;

// Sprites are drawn by the window's UI back end from their name; the catalogue says which names
// exist, so a misspelt one is caught at load, and which glyph a sprite's face shows, if any.
std::map<std::string, std::string>& Sprites() {
  // A static local needs no capture, so the reset callback can clear it directly.
  static std::map<std::string, std::string> s;
  RegisterStaticReset("AssetCatalog::sprites", [] { s.clear(); });
  return s;
}

// The location is always the file's root, so the message itself has to say which entry is wrong.
void Bad(const std::string& file, const std::string& what) {
  scenefile::ReportError(file, "/", what);
}

// Needs at least n elements and ignores extra ones. On failure the numbers before the bad element
// have already been written to out.
bool Floats(const Json& j, size_t n, float* out) {
  if (!j.is_array() || j.size() < n) return false;
  for (size_t i = 0; i < n; ++i) {
    if (!j[i].is_number()) return false;
    out[i] = j[i].get<float>();
  }
  return true;
}

bool ColorOf(const Json& j, Color& c) {
  float v[4] = {1, 1, 1, 1};
  // The longer form is tried first. [1, 0.5, 0] fails it on length and passes the second, leaving
  // alpha at its preset 1.
  if (!(Floats(j, 4, v) || Floats(j, 3, v))) return false;
  c = Color(v[0], v[1], v[2], v[3]);
  return true;
}

// A bad key costs only that key: it is reported, and the material is still registered with the
// rest.
void Materials(const Json& list, const std::string& file) {
  for (const Json& m : list) {
    if (!m.is_object() || !m.contains("path") || !m["path"].is_string()) {
      Bad(file, "a material needs a \"path\"");
      continue;
    }
    const std::string path = m["path"].get<std::string>();
    Material mat(path, m.value("shader", std::string("Standard")));
    for (auto& [k, v] : m.items()) {
      Color c;
      // Both were read before the loop; without this they would be reported as unknown keys.
      if (k == "path" || k == "shader") continue;
      if (k == "color" && ColorOf(v, c)) {
        // Set under both property names, so a lookup by either one finds the colour.
        mat.SetColor("_Color", c);
        mat.SetColor("_BaseColor", c);
      } else if (k == "emission" && ColorOf(v, c)) {
        mat.SetColor("_EmissionColor", c);
      } else if (k == "metallic" && v.is_number()) {
        mat.SetFloat("_Metallic", v.get<float>());
      } else if (k == "glossiness" && v.is_number()) {
        mat.SetFloat("_Glossiness", v.get<float>());
      } else if (k == "texture" && v.is_string()) {
        mat.SetMainTexture(v.get<std::string>());
      } else if (k == "renderQueue" && v.is_number_integer()) {
        mat.SetRenderQueue(v.get<int>());
      } else {
        Bad(file, fmt::format("material {}: bad or unknown key {}", path, k));
      }
    }
    Resources::Register<Material>(path, std::make_shared<Material>(mat));
  }
}

void Clips(const Json& list, const std::string& file) {
  for (const Json& c : list) {
    if (!c.is_object() || !c.contains("path") || !c["path"].is_string()) {
      Bad(file, "a sound clip needs a \"path\"");
      continue;
    }
    const std::string path = c["path"].get<std::string>();
    // A missing or non-numeric length falls back to 1 without a report.
    const float length =
        c.contains("length") && c["length"].is_number() ? c["length"].get<float>() : 1.0f;
    Resources::Register<AudioClip>(path, AudioClip::Create(path, length));
  }
}

// The names a curve's "property" may use, matched exactly, including case.
const std::pair<const char*, AnimProperty> kProps[] = {
    {"LocalPosition", AnimProperty::LocalPosition},
    {"LocalEulerAngles", AnimProperty::LocalEulerAngles},
    {"LocalScale", AnimProperty::LocalScale},
    {"Alpha", AnimProperty::Alpha}};
const std::pair<const char*, WrapMode> kWraps[] = {{"Once", WrapMode::Once},
                                                   {"Loop", WrapMode::Loop},
                                                   {"PingPong", WrapMode::PingPong},
                                                   {"ClampForever", WrapMode::ClampForever}};

// Builds each clip completely, with curves, events and length, before registering it. A bad curve
// or event is dropped and the clip still loads.
void Animations(const Json& list, const std::string& file) {
  for (const Json& a : list) {
    if (!a.is_object() || !a.contains("path") || !a["path"].is_string()) {
      Bad(file, "an animation needs a \"path\"");
      continue;
    }
    const std::string path = a["path"].get<std::string>();
    auto clip = std::make_shared<AnimationClip>(path);
    const std::string wrap = a.value("wrap", std::string("Once"));
    // An unknown wrap is reported, and the clip then keeps the mode it was constructed with.
    bool wrapKnown = false;
    for (auto& [n, w] : kWraps)
      if (wrap == n) clip->wrapMode = w, wrapKnown = true;
    if (!wrapKnown) Bad(file, fmt::format("animation {}: unknown wrap {}", path, wrap));
    for (const Json& c : a.value("curves", Json::array())) {
      const std::string prop = c.value("property", std::string());
      // Points into the table above; null after the search means the name is unknown.
      const AnimProperty* found = nullptr;
      for (auto& p : kProps)
        if (prop == p.first) found = &p.second;
      if (!found) {
        Bad(file, fmt::format("animation {}: unknown property {}", path, prop));
        continue;
      }
      std::vector<Keyframe> keys;
      for (const Json& k : c.value("keys", Json::array())) {
        float v[4] = {0, 0, 0, 0};
        // A key may also be [time, value] for a property with one component: [0.5, 0.2] gives time
        // 0.5 and the vector (0.2, 0, 0).
        if (Floats(k, 4, v) || Floats(k, 2, v))
          keys.push_back({v[0], Vector3(v[1], v[2], v[3])});
        else
          Bad(file, fmt::format("animation {}: a key is [time, x, y, z]", path));
      }
      // Keys may be listed in any order in the file; the curve receives them by rising time.
      std::sort(keys.begin(), keys.end(),
                [](const Keyframe& x, const Keyframe& y) { return x.time < y.time; });
      clip->AddCurve(c.value("path", std::string()), *found, std::move(keys));
    }
    for (const Json& e : a.value("events", Json::array())) {
      // The object test must come first, because value() throws on anything else. A missing "time"
      // yields a null, which is not a number and so fails the check.
      if (!e.is_object() || !e.contains("op") || !e["op"].is_string() ||
          !e.value("time", Json()).is_number()) {
        Bad(file, fmt::format("animation {}: an event needs \"time\" and \"op\"", path));
        continue;
      }
      // Stays default-constructed when "arg" is absent, null, a list or an object.
      Value arg;
      if (auto it = e.find("arg"); it != e.end()) {
        // Integers are tested first because is_number() accepts them too; in the other order a 3
        // would arrive as a float.
        if (it->is_number_integer())
          arg = it->get<int>();
        else if (it->is_number())
          arg = it->get<float>();
        else if (it->is_boolean())
          arg = it->get<bool>();
        else if (it->is_string())
          arg = it->get<std::string>();
      }
      clip->AddEvent(e["time"].get<float>(), e["op"].get<std::string>(), arg);
    }
    // Applied after the curves and events, so a length given in the file has the last word.
    if (a.contains("length") && a["length"].is_number()) clip->SetLength(a["length"].get<float>());
    Resources::Register<AnimationClip>(path, clip);
  }
}
}  // namespace

// The checks do their lookups when called, not here, so types may be registered before any
// catalogue is loaded.
void RegisterResourceAssetTypes() {
  // Meshes are procedural: the library knows every name it can build.
  AssetTypes::Register("Mesh", [](const std::string& p) { return MeshLibrary::Has(p); });
  AssetTypes::Register(
      "Material", [](const std::string& p) { return Resources::Load<Material>(p) != nullptr; });
  AssetTypes::Register(
      "AudioClip", [](const std::string& p) { return Resources::Load<AudioClip>(p) != nullptr; });
  AssetTypes::Register("AnimationClip", [](const std::string& p) {
    return Resources::Load<AnimationClip>(p) != nullptr;
  });
  AssetTypes::Register("Sprite", [](const std::string& p) { return Sprites().count(p) != 0; });
}

// Null means the sprite is unknown, while a sprite listed by name alone gives a pointer to an
// empty string. The pointer stays valid as further sprites are added, since map nodes do not move,
// but not after the static reset clears the map.
const std::string* SpriteGlyph(const std::string& sprite) {
  const auto it = Sprites().find(sprite);
  return it == Sprites().end() ? nullptr : &it->second;
}

void LoadAssetFolder(const std::filesystem::path& folder) {
  std::error_code ec;
  std::vector<std::filesystem::path> files;
  // The error-code forms make a missing or unreadable folder end the loop instead of throwing.
  for (auto it = std::filesystem::directory_iterator(folder, ec);
       !ec && it != std::filesystem::directory_iterator(); it.increment(ec))
    if (it->is_regular_file() && it->path().extension() == ".json") files.push_back(it->path());
  // Directory order is unspecified; sorting makes the load order, and so which duplicate sprite
  // glyph wins, the same on each run.
  std::sort(files.begin(), files.end());
  for (const auto& f : files) {
    scenefile::Json doc;
    // A file that cannot be read is passed over and the remaining ones still load.
    if (!scenefile::ReadFile(f, doc)) continue;
    const std::string file = f.filename().string();
    if (!doc.is_object()) {
      Bad(file, "an asset catalogue must be an object");
      continue;
    }
    for (auto& [k, v] : doc.items()) {
      if (!v.is_array()) {
        Bad(file, fmt::format("{} must be a list", k));
        continue;
      }
      if (k == "materials")
        Materials(v, file);
      else if (k == "sprites") {
        // A bare name uses emplace and so never erases a glyph given earlier, while the object
        // form overwrites. If one file gives "coin" a glyph and another only names it, the glyph
        // survives in either order.
        for (const Json& s : v)
          if (s.is_string())
            Sprites().emplace(s.get<std::string>(), std::string());
          else if (s.is_object() && s.contains("path") && s["path"].is_string() &&
                   s.contains("glyph") && s["glyph"].is_string())
            Sprites()[s["path"].get<std::string>()] = s["glyph"].get<std::string>();
          else
            Bad(file, "a sprite is its name, or {\"path\", \"glyph\"}");
      } else if (k == "clips")
        Clips(v, file);
      else if (k == "animations")
        Animations(v, file);
      else
        Bad(file, fmt::format("unknown asset list {}", k));
    }
  }
}

}  // namespace tv
