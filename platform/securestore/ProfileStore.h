#pragma once
#include <string>

namespace tv {

// What the profile needs of its store: typed values by key name, a presence test and a wipe.
// A missing key reads as the default passed (0, 0.0 and "" when none is given).
class ProfileStore {
 public:
  virtual ~ProfileStore() = default;

  virtual int GetInt(const std::string& key, int def = 0) = 0;
  virtual float GetFloat(const std::string& key, float def = 0.0f) = 0;
  virtual std::string GetString(const std::string& key, const std::string& def = "") = 0;
  virtual void SetInt(const std::string& key, int value) = 0;
  virtual void SetFloat(const std::string& key, float value) = 0;
  virtual void SetString(const std::string& key, const std::string& value) = 0;
  virtual bool HasKey(const std::string& key) = 0;
  virtual void DeleteAll() = 0;
};

}  // namespace tv
