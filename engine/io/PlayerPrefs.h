#pragma once
#include <string>
#include <string_view>

namespace tv {

// Plain typed preferences: one JSON file ("prefs.json") in the data folder. At the end of a frame
// in which something changed a snapshot goes to the writer thread (SaveWriter), which writes it
// atomically within a frame or two; Save() (pause, quit) also waits for it. A damaged file gives
// defaults, one log line and a moved-aside copy; a file that cannot be read now (permissions, not
// a file) is left alone and never written over: changes then stay in memory.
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
  static void SaveIfDirty();  // end of frame: hands a snapshot over, does not wait
  static bool IsSaved();      // every change so far is on disk
  static void Load();         // (re)read from the data folder; called when a world starts
  static void Reset();        // forget the in-memory state (world teardown)
  // The reader of the file's text, as Load uses it: the entries it keeps (as a JSON object of
  // the same form) and how many it skipped; false when the text is not a preferences file.
  static bool ReadText(std::string_view text, int& kept, int& skipped);
};

}  // namespace tv
