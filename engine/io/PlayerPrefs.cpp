#include "engine/io/PlayerPrefs.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <unordered_map>
#include <variant>
#include <vector>

#include "engine/core/Statics.h"
#include "engine/io/DataFolder.h"
#include "engine/io/Debug.h"
#include "engine/io/FileUtil.h"
#include "engine/io/Json.h"
#include "engine/io/SaveWriter.h"

// File form: {"version": 1, "entries": {"Mode": {"t": "int", "v": 1}, ...}} in the order keys
// were first set. The type travels with each value so an int never comes back as a float.
// Floats that JSON cannot hold (inf, nan) are written as text.

namespace tv {
namespace fs = std::filesystem;
namespace {
constexpr int kVersion = 1;
constexpr const char* kFileName = "prefs.json";
// A preferences file is small; anything past this is not one we wrote.
constexpr size_t kMaxFileBytes = 4u << 20;

using Stored = std::variant<int, float, std::string>;

struct Entry {
  Stored value;
  uint64_t order;
};

struct State {
  bool loaded = false;
  bool dirty = false;  // changed since the last snapshot went to the writer
  // The file is there but could not be read (permissions, not a file): it is never written over,
  // so its values are still there once it reads again. Changes stay in memory.
  bool held = false;
  std::unordered_map<std::string, Entry> map;
  uint64_t nextOrder = 0;
  uint64_t generation = 0;  // snapshots handed to the writer
  std::shared_ptr<SaveStatus> status = std::make_shared<SaveStatus>();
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

// Hands a snapshot to the writer thread; the main thread pays only for the encoding.
void Submit() {
  auto& s = S();
  s.dirty = false;
  if (s.held || DataFolder::IsReadOnlyCopy()) return;  // memory only; said once already
  std::string text = Encode().dump(2, ' ', false, Json::error_handler_t::replace);
  text += '\n';
  SaveWriter::Submit(DataFolder::File(kFileName), std::move(text), ++s.generation, s.status,
                     "preferences");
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
  if (S().dirty) Submit();
  if (S().generation > S().status->written) SaveWriter::Flush(DataFolder::File(kFileName));
}

void PlayerPrefs::SaveIfDirty() {
  auto& s = S();
  if (!s.loaded || !s.dirty) return;
  Submit();
}

bool PlayerPrefs::IsSaved() {
  auto& s = S();
  return !s.dirty && s.status->written >= s.generation;
}

void PlayerPrefs::Load() {
  Reset();
  auto& s = S();
  s.loaded = true;
  const auto path = DataFolder::File(kFileName);
  // Our own last snapshot may still be on its way to the disk.
  SaveWriter::Flush(path);
  JsonFileState state{};
  // Missing: a first run; corrupt: logged and moved aside; unreadable: logged and left alone.
  auto root = LoadJsonFile(path, &state, kMaxFileBytes);
  if (state == JsonFileState::Unreadable) {
    s.held = true;  // the line above says so
    return;
  }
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
    // Keep what could be read; the whole original stays beside it for a look later, and stays in
    // place too until the readable part has been written over it.
    const auto aside = DataFolder::IsReadOnlyCopy() ? fs::path() : KeepAside(path, "corrupt");
    Debug::LogError(fmt::format("{} ({} unreadable preference entr{} skipped); {}", path.string(),
                                bad, bad == 1 ? "y" : "ies",
                                aside.empty() ? std::string("no copy could be kept")
                                              : "a copy is kept as " + aside.filename().string()));
    s.dirty = true;
  }
}

// The in-memory map goes with its world (saved first, by the world's end).
const bool kPrefsReset = TV_STATIC_RESET("PlayerPrefs", [] { PlayerPrefs::Reset(); });
void PlayerPrefs::Reset() {
  (void)kPrefsReset;
  S() = State{};
}

bool PlayerPrefs::ReadText(std::string_view text, int& kept, int& skipped) {
  kept = skipped = 0;
  auto root = ParseJson(text);
  if (!root || !root->is_object()) return false;
  auto it = root->find("entries");
  if (it == root->end() || !it->is_object()) return false;
  for (auto& [key, e] : it->items()) {
    Stored v;
    if (DecodeEntry(e, v))
      ++kept;
    else
      ++skipped;
  }
  return true;
}

}  // namespace tv
