#include "platform/device/ShareSheet.h"

#include "engine/core/Statics.h"
#include "engine/io/Debug.h"

namespace tv {

ShareSheet& ShareSheet::Get() {
  static ShareSheet sheet;
  return sheet;
}

void ShareSheet::Share(const std::string& text) {
  // What one world shared is not the next world's business.
  RegisterStaticReset("ShareSheet::shared", [] { Get().Clear(); });
  shared_.push_back(text);
  Debug::Log("Share sheet: " + text);
}

}  // namespace tv
