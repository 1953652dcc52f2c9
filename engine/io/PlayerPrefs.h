#pragma once
#include <string>

namespace tv {

// Plain typed preferences: one JSON file ("prefs.json") in the data folder, written atomically at
// the end of a frame in which something changed, and at pause and quit. A file that cannot be
// read gives defaults, one log line and a moved-aside copy.
struct PlayerPrefs {
  static int GetInt(const std::string& key, int def = 0);
  static float GetFloat(const std::string& key, float def = 0.0f);
  static std::string GetString(const std::string& key, const std::string& def = "");
  static void SetInt(const std::string& key, int v);
  static void SetFloat(const std::string& key, float v);
  static void SetString(const std::string& key, const std::string& v);
  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();
  static void Save();         // now, when changed since the last save
  static void SaveIfDirty();  // end of frame
  static void Load();         // (re)read from the data folder; called when a world starts
  static void Reset();        // forget the in-memory state (world teardown)
};

}  // namespace tv
