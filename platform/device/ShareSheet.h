#pragma once
#include <string>
#include <vector>

namespace tv {

// Stand-in for the phone's share sheet: there is no share target on this machine, so every text
// handed over is recorded (and logged) for tests and QA scripts. Like a real sheet it answers
// nothing: the game never learns whether the player shared.
class ShareSheet {
 public:
  static ShareSheet& Get();

  void Share(const std::string& text);

  const std::vector<std::string>& shared() const { return shared_; }
  void Clear() { shared_.clear(); }

 private:
  std::vector<std::string> shared_;
};

}  // namespace tv
