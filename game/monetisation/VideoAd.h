#pragma once
#include <string>

#include "engine/core/Component.h"

namespace tv {

class Text;
class AdManager;

// The rewarded-video reward panel. For now it shows the panel with a text and closes it; the
// menu's video ladder comes with its own screen.
class VideoAd : public MonoBehaviour {
  TV_CLASS(VideoAd, MonoBehaviour)
 public:
  static void Reflect(Reflector<VideoAd>& r);

  Ref<GameObject> RewardPanel;
  Ref<Text> Reward_text;
  Ref<AdManager> handler;

  void Start() override;
  // Shows RewardPanel with `text` in Reward_text.
  void ShowReward(const std::string& text);
  void paneloff();
};

}  // namespace tv
