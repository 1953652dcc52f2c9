#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Statics.h"

namespace tv {

// The ad operations every screen may call. One per application, kept across scene loads; a
// later copy removes itself. Callers find it by a search of the loaded scenes and skip the
// request when there is none. Nothing is ever granted here: a rewarded video's grant is the
// caller's call-back, run on the main loop (never inside ShowRewardedAd) and only when the
// player watched to the end.
class AdManager : public MonoBehaviour {
  TV_CLASS(AdManager, MonoBehaviour)
 public:
  static void Reflect(Reflector<AdManager>& r);
  static inline Ref<AdManager> Instance;

  using RewardUserDelegate = std::function<void()>;

  void Awake() override;
  void Start() override;

  void ShowInterstitial();
  void ShowRewardedAd(RewardUserDelegate _delegate);
  void showingBanner();
  void hidingBanner();
  void showingMRECBanner();
  void hidingMRECBanner();

  // What is on screen now, for the window's placeholders and for tests.
  bool bannerShown() const { return bannerShown_; }
  bool mrecShown() const { return mrecShown_; }
  bool fullScreenAdShowing() const { return fullScreen_; }

 private:
  bool bannerShown_ = false;
  bool mrecShown_ = false;
  bool fullScreen_ = false;
};

}  // namespace tv
