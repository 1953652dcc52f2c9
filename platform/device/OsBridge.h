#pragma once
#include <string>
#include <vector>

namespace tv {

// Stand-in for the phone's OS bridge: there is no mobile OS here, so calls into it are recorded
// (and logged) for tests and QA scripts to read.
class OsBridge {
 public:
  static OsBridge& Get();

  // A static method of a platform class, no arguments ("showConsentDialog").
  void CallStatic(const std::string& className, const std::string& method);
  // An activity started for an intent action ("android.settings.WIFI_SETTINGS").
  void StartActivity(const std::string& intentAction);

  // "class.method" per static call, in order.
  const std::vector<std::string>& staticCalls() const { return calls_; }
  const std::vector<std::string>& intents() const { return intents_; }
  void Clear();

 private:
  std::vector<std::string> calls_;
  std::vector<std::string> intents_;
};

}  // namespace tv
