#include "engine/io/PlayerPrefs.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <unordered_map>
#include <variant>
#include <vector>

#include "engine/core/Statics.h"
#include "engine/io/DataFolder.h"
#include "engine/io/Debug.h"
#include "engine/io/FileUtil.h"
#include "engine/io/Json.h"

// File form: {"version": 1, "entries": {"Mode": {"t": "int", "v": 1}, ...}} in the order keys
// were first set. The type travels with each value so an int never comes back as a float.
// Floats that JSON cannot hold (inf, nan) are written as text.

namespace tv {
namespace {
constexpr int kVersion = 1;
constexpr const char* kFileName = "prefs.json";
// After a failed end-of-frame write, wait this many frames (doubling) before trying again, so a
// full disk gives a few log lines rather than one per frame. Save() always tries.
constexpr int kFirstRetryFrames = 30;
constexpr int kMaxRetryFrames = 3600;

using Stored = std::variant<int, float, std::string>;

struct Entry {
  Stored value;
  uint64_t order;
};

struct State {
  bool loaded = false;
  bool dirty = false;
  std::unordered_map<std::string, Entry> map;
  uint64_t nextOrder = 0;
  int retryIn = 0;
  int retryStep = kFirstRetryFrames;
};

State& S() {
  static State s;
  return s;
}

void EnsureLoaded() {
  if (!S().loaded) PlayerPrefs::Load();
}

template <class T>
T Get(const std::string& key, const T& def) {
  EnsureLoaded();
  auto& m = S().map;
  auto it = m.find(key);
  if (it == m.end()) return def;
  // A key of another type reads as the default, as it always has in the engine.
  if (const T* v = std::get_if<T>(&it->second.value)) return *v;
  return def;
}

bool SameValue(const Stored& a, const Stored& b) {
  if (a.index() != b.index()) return false;
  if (const float* fa = std::get_if<float>(&a)) {
    const float fb = std::get<float>(b);
    // Bitwise, so NaN equals NaN and -0 differs from 0.
    return std::memcmp(fa, &fb, sizeof fb) == 0;
  }
  return a == b;
}

void Set(const std::string& key, Stored v) {
  EnsureLoaded();
  auto& s = S();
  auto it = s.map.find(key);
  if (it != s.map.end()) {
    if (SameValue(it->second.value, v)) return;
    it->second.value = std::move(v);
  } else {
    s.map.emplace(key, Entry{std::move(v), s.nextOrder++});
  }
  s.dirty = true;
  s.retryIn = 0;  // a new change may go out at once
}

Json EncodeFloat(float f) {
  if (std::isnan(f)) return "nan";
  if (std::isinf(f)) return f > 0 ? "inf" : "-inf";
  return static_cast<double>(f);
}

bool DecodeFloat(const Json& v, float& out) {
  if (v.is_number()) {
    const double d = v.get<double>();
    if (std::fabs(d) > std::numeric_limits<float>::max()) return false;
    out = static_cast<float>(d);
    return true;
  }
  if (!v.is_string()) return false;
  const auto& s = v.get_ref<const std::string&>();
  if (s == "nan")
    out = std::numeric_limits<float>::quiet_NaN();
  else if (s == "inf")
    out = std::numeric_limits<float>::infinity();
  else if (s == "-inf")
    out = -std::numeric_limits<float>::infinity();
  else
    return false;
  return true;
}

bool DecodeEntry(const Json& e, Stored& out) {
  if (!e.is_object()) return false;
  const std::string t = JsonGet<std::string>(e, "t", "");
  auto v = e.find("v");
  if (v == e.end()) return false;
  if (t == "int") {
    if (!v->is_number_integer()) return false;
    const int64_t i = v->is_number_unsigned()
                          ? static_cast<int64_t>(std::min<uint64_t>(v->get<uint64_t>(), INT64_MAX))
                          : v->get<int64_t>();
    if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) return false;
    out = static_cast<int>(i);
    return true;
  }
  if (t == "float") {
    float f = 0;
    if (!DecodeFloat(*v, f)) return false;
    out = f;
    return true;
  }
  if (t == "string") {
    if (!v->is_string()) return false;
    out = v->get<std::string>();
    return true;
  }
  return false;
}

Json Encode() {
  auto& s = S();
  std::vector<std::pair<const std::string*, const Entry*>> items;
  items.reserve(s.map.size());
  for (auto& [k, e] : s.map) items.emplace_back(&k, &e);
  std::sort(items.begin(), items.end(),
            [](auto& a, auto& b) { return a.second->order < b.second->order; });
  Json entries = Json::object();
  for (auto& [k, e] : items) {
    Json item = Json::object();
    if (const int* i = std::get_if<int>(&e->value)) {
      item["t"] = "int";
      item["v"] = *i;
    } else if (const float* f = std::get_if<float>(&e->value)) {
      item["t"] = "float";
      item["v"] = EncodeFloat(*f);
    } else {
      item["t"] = "string";
      item["v"] = std::get<std::string>(e->value);
    }
    entries[*k] = std::move(item);
  }
  Json root = Json::object();
  root["version"] = kVersion;
  root["entries"] = std::move(entries);
  return root;
}

bool WriteNow() {
  auto& s = S();
  if (SaveJsonFile(DataFolder::File(kFileName), Encode())) {
    s.dirty = false;
    s.retryIn = 0;
    s.retryStep = kFirstRetryFrames;
    return true;
  }
  // Stay dirty: the values are still only in memory.
  s.retryIn = s.retryStep;
  s.retryStep = std::min(s.retryStep * 2, kMaxRetryFrames);
  return false;
}
}  // namespace

int PlayerPrefs::GetInt(const std::string& key, int def) { return Get<int>(key, def); }
float PlayerPrefs::GetFloat(const std::string& key, float def) { return Get<float>(key, def); }
std::string PlayerPrefs::GetString(const std::string& key, const std::string& def) {
  return Get<std::string>(key, def);
}

void PlayerPrefs::SetInt(const std::string& key, int v) { Set(key, v); }
void PlayerPrefs::SetFloat(const std::string& key, float v) { Set(key, v); }
void PlayerPrefs::SetString(const std::string& key, const std::string& v) { Set(key, v); }

bool PlayerPrefs::HasKey(const std::string& key) {
  EnsureLoaded();
  return S().map.count(key) != 0;
}

void PlayerPrefs::DeleteKey(const std::string& key) {
  EnsureLoaded();
  if (S().map.erase(key)) S().dirty = true;
}

void PlayerPrefs::DeleteAll() {
  EnsureLoaded();
  auto& s = S();
  if (s.map.empty()) return;
  s.map.clear();
  s.dirty = true;
}

void PlayerPrefs::Save() {
  EnsureLoaded();
  if (S().dirty) WriteNow();
}

void PlayerPrefs::SaveIfDirty() {
  auto& s = S();
  if (!s.loaded || !s.dirty) return;
  if (s.retryIn > 0) {
    --s.retryIn;
    return;
  }
  WriteNow();
}

void PlayerPrefs::Load() {
  Reset();
  auto& s = S();
  s.loaded = true;
  const auto path = DataFolder::File(kFileName);
  auto root = LoadJsonFile(path);  // missing: a first run; corrupt: logged and moved aside
  if (!root) return;
  const Json* entries = nullptr;
  if (root->is_object()) {
    auto it = root->find("entries");
    if (it != root->end() && it->is_object()) entries = &*it;
  }
  if (!entries) {
    MoveAside(path, "not a preferences file");
    return;
  }
  int bad = 0;
  for (auto& [key, e] : entries->items()) {
    Stored v;
    if (DecodeEntry(e, v))
      s.map.emplace(key, Entry{std::move(v), s.nextOrder++});
    else
      ++bad;
  }
  if (bad > 0) {
    // Keep what could be read; the whole original stays beside it for a look later.
    MoveAside(path,
              fmt::format("{} unreadable preference entr{} skipped", bad, bad == 1 ? "y" : "ies"));
    s.dirty = true;
  }
}

// The in-memory map goes with its world (saved first, by the world's end).
const bool kPrefsReset = TV_STATIC_RESET("PlayerPrefs", [] { PlayerPrefs::Reset(); });
void PlayerPrefs::Reset() {
  (void)kPrefsReset;
  S() = State{};
}

}  // namespace tv
