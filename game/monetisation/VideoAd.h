#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace tv {

class AdManager;
class GameObject;
class Text;

// The menu's ladder of five rewarded videos with rising cash, the doubling video and the store
// video; its reward panel also tells the gameplay screens what a video gave. The ladder lives
// as long as its screen: five steps, each watchable once, in order.
class VideoAd : public MonoBehaviour {
  TV_CLASS(VideoAd, MonoBehaviour)
 public:
  static void Reflect(Reflector<VideoAd>& r);

  std::vector<Ref<GameObject>> VideoAdBtns, Flares, DisableImage;
  int videoAds = 0;
  int watchedVideos = 0;
  Ref<GameObject> RewardPanel;
  Ref<GameObject> DoubleRewbtn;
  Ref<Text> Reward_text;
  Ref<AdManager> handler;

  void Start() override;

  void RewardVideo1() { Ask(&VideoAd::vid1); }
  void RewardVideo2() { Ask(&VideoAd::vid2); }
  void RewardVideo3() { Ask(&VideoAd::vid3); }
  void RewardVideo4() { Ask(&VideoAd::vid4); }
  void RewardVideo5() { Ask(&VideoAd::vid5); }
  void vid1() { Watched(150); }
  void vid2() { Watched(250); }
  void vid3() { Watched(350); }
  void vid4() { Watched(500); }
  void vid5() { Watched(750); }
  void RewardVideostore() { Ask(&VideoAd::adhazar); }
  void adhazar();
  void DoubleRew() { Ask(&VideoAd::DoubleRewGrant); }
  void DoubleRewGrant();
  void paneloff();

  // Shows RewardPanel with `text` in Reward_text (the gameplay screens' rewards).
  void ShowReward(const std::string& text);

 private:
  void Ask(void (VideoAd::*grant)());
  void Watched(int cash);
  void Advance();
  static void Pay(int cash);
};

}  // namespace tv
