#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Statics.h"

namespace tv {

// The mediation SDK's unit id of each format; filled in the scene.
struct AdUnitId {
  std::string bannerAdUnitId;
  std::string mrecAdUnitId;
  std::string InterstitialadUnitId;
  std::string RewardadUnitId;
  std::string AppOpenAdUnitId;
};

enum class LoadingStatus { NotLoaded = 0, Loading = 1, Loaded = 2, NoInventory = 3 };

// The ad operations every screen may call, over the mediation SDK's five formats and the second
// network's three banners. One per application, kept across scene loads; a later copy removes
// itself. Callers find it by a search of the loaded scenes and skip the request when there is
// none. Nothing is ever granted here: a rewarded video's grant is the caller's call-back, run on
// the main loop (never inside ShowRewardedAd) and only when the player earned it. Every SDK
// event, whatever thread it comes on, is handed to the main loop before it touches the game.
class AdManager : public MonoBehaviour {
  TV_CLASS(AdManager, MonoBehaviour)
 public:
  static void Reflect(Reflector<AdManager>& r);
  static inline Ref<AdManager> Instance;

  using RewardUserDelegate = std::function<void()>;
  // The call-back of the last rewarded video that started; replaced, never cleared.
  static inline RewardUserDelegate NotifyReward;

  // Scene data: unit ids and where the banners sit.
  AdUnitId sceneAdUnitId;
  AdUnitId* maxID = &sceneAdUnitId;
  int bannerPosition = 1;           // AdPosition: bottom centre
  int MediumRectanglePosition = 2;  // centred
  std::vector<std::string> SmallBanner_1, SmallBanner_2, MediumBanner;
  int banner1 = 4, banner2 = 6, mediumBannerPosition = 2;  // second network positions

  // State of the mediation side.
  bool AdShowing = false;
  bool secondNetworkBannerAD = false;
  bool mediumBannerShow = false;
  int retryAttempt = 0;
  int Reward_retryAttempt = 0;
  int banner_imppCount = 0;
  int MREC_imppCount = 0;

  // State of the second network's banners (views: 0 when there is none).
  int SmallBanner_L1 = 0, SmallBanner_L1_Index = 0;
  int SmallBanner_R2 = 0, SmallBanner_R2_Index = 0;
  int MediumBannerView = 0, MedianBanner_index = 0;
  bool isSecondNetworkInitialized = false;
  bool banner1Failed = false, banner2Failed = false, bigBannerFailed = false;
  static inline bool isSmallBannerLoadedFirst = false;
  static inline bool isSmallBannerLoadedSecond = false;
  static inline bool isMediumBannerLoaded = false;
  static inline LoadingStatus smallBannerleftStatus = LoadingStatus::NotLoaded;
  static inline LoadingStatus smallBanneRightstatus = LoadingStatus::NotLoaded;
  static inline LoadingStatus mediumBannerStatus = LoadingStatus::NotLoaded;

  void Awake() override;
  void Start() override;
  void OnApplicationPause(bool paused) override;

  // The contract every screen uses.
  void ShowInterstitial();
  void ShowRewardedAd(RewardUserDelegate _delegate);
  void showingBanner();
  void hidingBanner();
  void showingMRECBanner();
  void hidingMRECBanner();

  void ShowAppOpen();
  void showAppOpen_IfReady() { ShowAppOpen(); }
  void LoadInterstitial();
  void LoadRewardedAd();
  void LoadAppOpen();
  void InitializeBannerAds();
  void InitializeMRecAds();
  void InitializeInterstitialAds();
  void InitializeRewardedAds();
  void InitilializedAppOpenAD();

  // The second network.
  void Load_SmallBanner1();
  void Load_SmallBanner2();
  void LoadMediumBanner();
  void CreateSmallBanner1();
  void CreateSmallBanner2();
  void CreateMediumBanner();
  void DestroySmallBanner1();
  void DestroySmallBanner2();
  void BindSmallBanner1();
  void BindSmallBanner2();
  void BindMediumBannerEvents();
  void Show_SmallBanner1();
  void Show_SmallBanner2();
  void ShowMediumBanner();
  void Hide_SmallBanner1Event();
  void Hide_SmallBanner2Event();

  // What is on screen now, for the window's placeholders and for tests.
  bool bannerShown() const;
  bool mrecShown() const;
  bool fullScreenAdShowing() const;
  std::string onScreen() const;  // e.g. "second network banner left, right; mediation MREC"

 private:
  void OnSdkStarted();
  void OnSecondNetworkStarted();
  void RevenueReport(const std::string& unit, const std::string& network, const std::string& format,
                     double revenue, int typeCode);
  void SmallBannerFailed(bool left, const std::string& error);
  bool started_ = false;
  // A banner pair asked for before the second network had one loaded shows once it has: the
  // menu asks at its start, which may come before the network answers.
  bool bannerWanted_ = false;
};

}  // namespace tv
