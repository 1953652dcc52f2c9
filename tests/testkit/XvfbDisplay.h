#pragma once
#include <string>

namespace tv::test {

// A private X server (Xvfb) for the window tests of this process, started on first use and
// stopped at exit; DISPLAY points at it. Without Xvfb an existing DISPLAY is used. available()
// is false, with the reason, when neither can be had: the tests skip then.
class XvfbDisplay {
 public:
  static XvfbDisplay& Get();
  bool available() const { return available_; }
  const std::string& why() const { return why_; }
  ~XvfbDisplay();

 private:
  XvfbDisplay();
  bool available_ = false;
  std::string why_;
  int pid_ = -1;
};

}  // namespace tv::test
