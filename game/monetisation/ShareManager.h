#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Statics.h"

namespace tv {

// Opens the device's share sheet with the invitation text and a link to the game. The menu pays
// the one-time share reward; nothing here knows whether the player really shared.
class ShareManager : public MonoBehaviour {
  TV_CLASS(ShareManager, MonoBehaviour)
 public:
  static void Reflect(Reflector<ShareManager>& r);
  static inline Ref<ShareManager> Instance;

  int FirstTimeShareReward = 500;
  std::string GameSmartLink;

  void Awake() override;

  void ShareNow(bool _WithScreenshot);
  // The text ShareNow hands to the sheet.
  std::string ShareText(bool _WithScreenshot) const;
};

}  // namespace tv
