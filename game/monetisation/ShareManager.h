#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Statics.h"

namespace tv {

// Opens the device's share sheet with the game's invitation text and its link. The menu pays
// the one-time reward for sharing; nothing here learns whether the player really shared.
class ShareManager : public MonoBehaviour {
  TV_CLASS(ShareManager, MonoBehaviour)
 public:
  static void Reflect(Reflector<ShareManager>& r);
  static inline Ref<ShareManager> Instance;

  int FirstTimeShareReward = 500;
  std::string GameSmartLink;

  void Awake() override;
  void ShareNow(bool _WithScreenshot);
  // The text ShareNow hands to the share sheet.
  std::string ShareText(bool _WithScreenshot) const;
};

}  // namespace tv
