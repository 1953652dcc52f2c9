/*
 * Runs the game's ads over two networks: a mediation SDK for interstitials, videos, app-open ads
 * and fallback banners, and a second network whose two small banners and medium rectangle are
 * tried first. Start registers the handlers and starts both SDKs; each then creates or loads its
 * ads from its own started callback. Load results set the failure flags, and showingBanner and
 * showingMRECBanner read those flags to pick the network. Because loads finish late, the wish to
 * show is stored, and the loaded handlers act on it. Full-screen ads mark AdShowing, which
 * OnApplicationPause uses up on the next return to the game.
 */
#include "game/monetisation/AdManager.h"

#include <fmt/format.h>
#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/io/Application.h"
#include "engine/io/Debug.h"
#include "platform/ads/AdMainThread.h"
#include "platform/ads/AdTypes.h"
#include "platform/ads/AttributionTracker.h"
#include "platform/ads/MediationSdk.h"
#include "platform/ads/SecondNetworkSdk.h"
#include "platform/analytics/Analytics.h"
#include "platform/device/OsBridge.h"

namespace tv {
namespace {
using Format = MediationSdk::Format;
constexpr const char* kPlacement = "«placement»";

MediationSdk& Sdk() { return MediationSdk::Get(); }
SecondNetworkSdk& Second() { return SecondNetworkSdk::Get(); }

// These members are static, so they outlive a manager and have to be cleared with the world. A
// loaded flag left at true would make the next manager's Load_ methods return at once, before it
// has created any view of its own.
const bool kReset = TV_STATIC_RESET(
    "AdManager::statics",
    [] {
      AdManager::NotifyReward = nullptr;
      AdManager::isSmallBannerLoadedFirst = AdManager::isSmallBannerLoadedSecond = false;
      AdManager::isMediumBannerLoaded = false;
      AdManager::smallBannerleftStatus = AdManager::smallBanneRightstatus =
          AdManager::mediumBannerStatus = LoadingStatus::NotLoaded;
    },
    StaticScope::World);

// Only NotReachable counts as offline; every other reachability value lets a load go ahead.
bool Online() { return Application::internetReachability() != NetworkReachability::NotReachable; }

// An SDK handler that runs on the main loop, and only while the manager lives.
template <class F>
auto OnMain(AdManager* self, F f) {
  Ref<AdManager> ref(self);
  // The info parameter is generic because ad events deliver an AdInfo while failure events deliver
  // a string; the third parameter of f has to match the event. Both arguments are copied into the
  // posted closure, since the references may no longer be valid when the main loop runs it.
  return [ref, f](const std::string& unit, const auto& info) {
    AdMainThread::Post([ref, f, unit, info] {
      if (AdManager* m = ref.get()) f(m, unit, info);
    });
  };
}
}  // namespace

void AdManager::Reflect(Reflector<AdManager>& r) {
  // The five unit ids live inside sceneAdUnitId, so each is exposed through a getter and setter
  // pair under its own flat name instead of as a plain field.
  r.Property(
      "bannerAdUnitId", [](AdManager* m) { return m->sceneAdUnitId.bannerAdUnitId; },
      [](AdManager* m, std::string v) { m->sceneAdUnitId.bannerAdUnitId = std::move(v); });
  r.Property(
      "mrecAdUnitId", [](AdManager* m) { return m->sceneAdUnitId.mrecAdUnitId; },
      [](AdManager* m, std::string v) { m->sceneAdUnitId.mrecAdUnitId = std::move(v); });
  r.Property(
      "InterstitialadUnitId", [](AdManager* m) { return m->sceneAdUnitId.InterstitialadUnitId; },
      [](AdManager* m, std::string v) { m->sceneAdUnitId.InterstitialadUnitId = std::move(v); });
  r.Property(
      "RewardadUnitId", [](AdManager* m) { return m->sceneAdUnitId.RewardadUnitId; },
      [](AdManager* m, std::string v) { m->sceneAdUnitId.RewardadUnitId = std::move(v); });
  r.Property(
      "AppOpenAdUnitId", [](AdManager* m) { return m->sceneAdUnitId.AppOpenAdUnitId; },
      [](AdManager* m, std::string v) { m->sceneAdUnitId.AppOpenAdUnitId = std::move(v); });
  TV_FIELD(r, bannerPosition);
  TV_FIELD(r, MediumRectanglePosition);
  TV_FIELD(r, SmallBanner_1);
  TV_FIELD(r, SmallBanner_2);
  TV_FIELD(r, MediumBanner);
  TV_FIELD(r, banner1);
  TV_FIELD(r, banner2);
  TV_FIELD(r, mediumBannerPosition);
  TV_FIELD(r, AdShowing);
  TV_FIELD(r, secondNetworkBannerAD);
  TV_FIELD(r, mediumBannerShow);
  TV_FIELD(r, retryAttempt);
  TV_FIELD(r, Reward_retryAttempt);
  TV_FIELD(r, banner_imppCount);
  TV_FIELD(r, MREC_imppCount);
  TV_FIELD(r, SmallBanner_L1_Index);
  TV_FIELD(r, SmallBanner_R2_Index);
  TV_FIELD(r, MedianBanner_index);
  TV_FIELD(r, isSecondNetworkInitialized);
  TV_FIELD(r, banner1Failed);
  TV_FIELD(r, banner2Failed);
  TV_FIELD(r, bigBannerFailed);
  // The retry handlers pass LoadInterstitial and LoadRewardedAd to Invoke as strings, so renaming
  // either method means changing the string there as well as the entry here.
  for (auto op : {std::pair{"ShowInterstitial", &AdManager::ShowInterstitial},
                  {"showingBanner", &AdManager::showingBanner},
                  {"hidingBanner", &AdManager::hidingBanner},
                  {"showingMRECBanner", &AdManager::showingMRECBanner},
                  {"hidingMRECBanner", &AdManager::hidingMRECBanner},
                  {"ShowAppOpen", &AdManager::ShowAppOpen},
                  {"showAppOpen_IfReady", &AdManager::showAppOpen_IfReady},
                  {"LoadInterstitial", &AdManager::LoadInterstitial},
                  {"LoadRewardedAd", &AdManager::LoadRewardedAd},
                  {"LoadAppOpen", &AdManager::LoadAppOpen},
                  {"Load_SmallBanner1", &AdManager::Load_SmallBanner1},
                  {"Load_SmallBanner2", &AdManager::Load_SmallBanner2},
                  {"LoadMediumBanner", &AdManager::LoadMediumBanner},
                  {"Show_SmallBanner1", &AdManager::Show_SmallBanner1},
                  {"Show_SmallBanner2", &AdManager::Show_SmallBanner2},
                  {"ShowMediumBanner", &AdManager::ShowMediumBanner},
                  {"Hide_SmallBanner1Event", &AdManager::Hide_SmallBanner1Event},
                  {"Hide_SmallBanner2Event", &AdManager::Hide_SmallBanner2Event}})
    r.Op(op.first, op.second);
  r.Property("bannerShown", &AdManager::bannerShown);
  r.Property("mrecShown", &AdManager::mrecShown);
  r.Property("fullScreenAdShowing", &AdManager::fullScreenAdShowing);
  r.Property("onScreen", &AdManager::onScreen);
}

void AdManager::Awake() {
  (void)kReset;
  // The first manager keeps the instance. A later one still wakes, but Start turns it away before
  // it touches an SDK.
  ClaimInstance(Instance, this, InstancePolicy::FirstWins);
  // Points into this same object, so ids written through the reflected setters after this line are
  // still seen by every later load or show. It must be set before Start, whose callbacks lead to
  // code that dereferences it.
  maxID = &sceneAdUnitId;
}

void AdManager::Start() {
  if (Instance.get() != this) return;
  DontDestroyOnLoad(gameObject);
  // Guards against a second run, which would push the SDK handlers again and make each event count
  // and report twice.
  if (started_) return;
  started_ = true;
  Ref<AdManager> self(this);
  // Registered ahead of InitializeSdk so that the started event cannot be missed. The work is
  // posted to the main loop, and the reference is tested there because the manager may be gone by
  // then.
  Sdk().onSdkInitialized.push_back([self] {
    AdMainThread::Post([self] {
      if (self) self->OnSdkStarted();
    });
  });
  Second().Initialize([self] {
    if (self) self->OnSecondNetworkStarted();
  });
  Sdk().InitializeSdk();
  // Asked at every start until the player has answered; the answer is the SDK's business.
  if (!Sdk().HasUserConsent())
    OsBridge::Get().CallStatic("MediationSdkPlugin", "showConsentDialog");
}

// Runs once the mediation SDK is up. The app-open load may come before its handlers because none
// of them listens for a load result; interstitials and videos do listen, so their methods register
// first and load last.
void AdManager::OnSdkStarted() {
  LoadAppOpen();
  InitilializedAppOpenAD();
  InitializeBannerAds();
  InitializeMRecAds();
  InitializeInterstitialAds();
  InitializeRewardedAds();
}

// ---- mediation formats ----

void AdManager::RevenueReport(const std::string& unit, const std::string& network,
                              const std::string& format, double revenue, int typeCode) {
  Analytics::LogEvent("impressionCall");
  // The names are compared exactly, which is why the variant with a trailing blank is listed
  // separately. Halving affects the analytics value only: revenue 0.004 from one of these networks
  // is logged as 0.002, while the attribution record below still gets an ecpm of 4.
  const bool halved = network == "Google AdMob" || network == "Google AdMob " || network == "AdMob";
  Analytics::LogEvent("ad_impression", {{"ad_platform", std::string("AppLovin")},
                                        {"ad_source", network},
                                        {"ad_unit_name", unit},
                                        {"ad_format", format},
                                        {"value", halved ? revenue * 0.5 : revenue},
                                        {"currency", std::string("USD")}});
  AdImpressionRecord rec;
  rec.adNetwork = network;
  rec.mediationPlatform = "MAX";
  rec.adUnitId = unit;
  rec.adTypeCode = typeCode;
  // Turns the revenue of one impression into a rate per thousand: 0.004 becomes 4.
  rec.ecpm = revenue * 1000;
  rec.currency = "USD";
  AttributionTracker::TrackAdImpression(rec);
}

// Sets up the mediation banner as a stand-by. Only payments are listened for, because the choice
// between the networks rests on the second network's failure flags and not on this banner's load
// result.
void AdManager::InitializeBannerAds() {
  Sdk().CreateBanner(Format::Banner, maxID->bannerAdUnitId,
                     static_cast<AdPosition>(bannerPosition));
  Sdk().SetPlacement(Format::Banner, maxID->bannerAdUnitId, kPlacement);
  auto& e = Sdk().EventsOf(Format::Banner);
  e.revenuePaid.push_back(OnMain(this, [](AdManager* m, const std::string& unit, const AdInfo& i) {
    ++m->banner_imppCount;
    m->RevenueReport(unit, i.networkName, i.adFormat, i.revenue, 5);
  }));
  // Starts hidden; showingBanner brings it up only when both small banners of the second network
  // have failed.
  Sdk().HideBanner(Format::Banner, maxID->bannerAdUnitId);
}

// Creates the mediation rectangle that showingMRECBanner falls back to when bigBannerFailed is
// set. Its impressions share MREC_imppCount with the second network's rectangle.
void AdManager::InitializeMRecAds() {
  Sdk().CreateBanner(Format::MRec, maxID->mrecAdUnitId,
                     static_cast<AdPosition>(MediumRectanglePosition));
  Sdk().SetPlacement(Format::MRec, maxID->mrecAdUnitId, kPlacement);
  auto& e = Sdk().EventsOf(Format::MRec);
  e.revenuePaid.push_back(OnMain(this, [](AdManager* m, const std::string& unit, const AdInfo& i) {
    ++m->MREC_imppCount;
    m->RevenueReport(unit, i.networkName, i.adFormat, i.revenue, 10);
  }));
}

// Keeps one interstitial in stock: a load is requested here, after each one closes, after a failed
// display, and after a growing delay when loading fails.
void AdManager::InitializeInterstitialAds() {
  auto& e = Sdk().EventsOf(Format::Interstitial);
  e.loaded.push_back(
      OnMain(this, [](AdManager* m, const std::string&, const AdInfo&) { m->retryAttempt = 0; }));
  e.loadFailed.push_back(OnMain(this, [](AdManager* m, const std::string&, const std::string&) {
    ++m->retryAttempt;
    // The delay doubles with each failure in a row: 2 after the first, 4 after the second, and 64
    // from the sixth on, where min stops the shift. A successful load sets the counter back to 0,
    // so the next failure waits 2 again.
    m->Invoke("LoadInterstitial", static_cast<float>(1 << std::min(6, m->retryAttempt)));
  }));
  // Closing the ad also asks for the banners, going through showingBanner so that the network is
  // chosen afresh from the current failure flags.
  e.hidden.push_back(OnMain(this, [](AdManager* m, const std::string&, const AdInfo&) {
    m->showingBanner();
    m->LoadInterstitial();
  }));
  e.displayFailed.push_back(OnMain(
      this, [](AdManager* m, const std::string&, const std::string&) { m->LoadInterstitial(); }));
  e.revenuePaid.push_back(OnMain(this, [](AdManager* m, const std::string& unit, const AdInfo& i) {
    m->RevenueReport(unit, i.networkName, i.adFormat, i.revenue, 3);
  }));
  LoadInterstitial();
}

// Follows the interstitial scheme with its own retry counter, so failures of one format do not
// lengthen the waits of the other.
void AdManager::InitializeRewardedAds() {
  auto& e = Sdk().EventsOf(Format::Rewarded);
  e.loaded.push_back(OnMain(
      this, [](AdManager* m, const std::string&, const AdInfo&) { m->Reward_retryAttempt = 0; }));
  e.loadFailed.push_back(OnMain(this, [](AdManager* m, const std::string&, const std::string&) {
    ++m->Reward_retryAttempt;
    m->Invoke("LoadRewardedAd", static_cast<float>(1 << std::min(6, m->Reward_retryAttempt)));
  }));
  e.hidden.push_back(OnMain(this, [](AdManager* m, const std::string&, const AdInfo&) {
    m->LoadRewardedAd();  // the banners are not shown again after a video
  }));
  e.displayFailed.push_back(OnMain(
      this, [](AdManager* m, const std::string&, const std::string&) { m->LoadRewardedAd(); }));
  e.rewardEarned.push_back(OnMain(this, [](AdManager*, const std::string&, const AdInfo&) {
    // Calls the delegate stored by the latest successful ShowRewardedAd. The world reset can have
    // emptied it, hence the test. The reward hangs on this event and not on the video closing.
    if (NotifyReward) NotifyReward();
  }));
  e.revenuePaid.push_back(OnMain(this, [](AdManager* m, const std::string& unit, const AdInfo& i) {
    m->RevenueReport(unit, i.networkName, i.adFormat, i.revenue, 1);
  }));
  LoadRewardedAd();
}

void AdManager::InitilializedAppOpenAD() {
  auto& e = Sdk().EventsOf(Format::AppOpen);
  e.hidden.push_back(OnMain(this, [](AdManager* m, const std::string&, const AdInfo&) {
    m->showingBanner();
    m->LoadAppOpen();
  }));
  e.revenuePaid.push_back(OnMain(this, [](AdManager* m, const std::string& unit, const AdInfo& i) {
    m->RevenueReport(unit, i.networkName, i.adFormat, i.revenue, 0);
  }));
  // Banners are taken down while the app-open ad is displayed and asked for again once it is
  // hidden.
  e.displayed.push_back(
      OnMain(this, [](AdManager* m, const std::string&, const AdInfo&) { m->hidingBanner(); }));
  e.hidden.push_back(
      OnMain(this, [](AdManager* m, const std::string&, const AdInfo&) { m->showingBanner(); }));
}

void AdManager::LoadInterstitial() {
  Sdk().Load(Format::Interstitial, maxID->InterstitialadUnitId);
}
void AdManager::LoadRewardedAd() { Sdk().Load(Format::Rewarded, maxID->RewardadUnitId); }
void AdManager::LoadAppOpen() { Sdk().Load(Format::AppOpen, maxID->AppOpenAdUnitId); }

// Does nothing when no interstitial is ready, and AdShowing then stays untouched. Setting it
// without an ad would suppress the app-open ad on the player's next return.
void AdManager::ShowInterstitial() {
  const std::string& unit = maxID->InterstitialadUnitId;
  if (!Sdk().IsReady(Format::Interstitial, unit)) return;
  AdShowing = true;
  // Asked twice, without and with the placement, as the SDK's integration did; the network
  // shows one ad (the second request is the same impression).
  Sdk().Show(Format::Interstitial, unit);
  Sdk().Show(Format::Interstitial, unit, kPlacement);
}

// If no video is ready, the delegate is dropped without being called and the caller is not told.
// Otherwise it replaces the previous one, and it is stored before Show so that the reward event
// finds it.
void AdManager::ShowRewardedAd(RewardUserDelegate _delegate) {
  const std::string& unit = maxID->RewardadUnitId;
  if (!Sdk().IsReady(Format::Rewarded, unit)) return;
  NotifyReward = std::move(_delegate);
  AdShowing = true;
  Sdk().Show(Format::Rewarded, unit);
  Sdk().Show(Format::Rewarded, unit, kPlacement);
}

void AdManager::ShowAppOpen() { Sdk().Show(Format::AppOpen, maxID->AppOpenAdUnitId); }

// Coming back from an interstitial or a video shows no app-open ad; any other return does. The
// app-open ad itself sends the game to the background too: its own return must not chain into
// another one, so it counts as a full-screen ad here.
void AdManager::OnApplicationPause(bool paused) {
  if (paused) {
    if (Sdk().fullScreenShowing()) AdShowing = true;
    return;
  }
  // The flag covers one return only. After an interstitial it is true, so no app-open ad is shown
  // and it is cleared; if the player then leaves and comes back with no full-screen ad involved,
  // it is false and ShowAppOpen runs.
  const bool wasShowing = AdShowing;
  AdShowing = false;
  if (!wasShowing) ShowAppOpen();
}

// ---- banner choice ----

void AdManager::showingBanner() {
  // Remembered so that a small banner finishing its load after this call is shown by its loaded
  // handler.
  bannerWanted_ = true;
  // Both sides must have failed before the mediation banner steps in; with just one failure the
  // second network stays in use.
  if (banner1Failed && banner2Failed) {
    Sdk().ShowBanner(Format::Banner, maxID->bannerAdUnitId);
    // While this is false, the loaded handlers do not show a small banner, and the MREC methods
    // leave the left one alone.
    secondNetworkBannerAD = false;
    if (SmallBanner_L1) Second().Hide(SmallBanner_L1);
    if (SmallBanner_R2) Second().Hide(SmallBanner_R2);
    return;
  }
  // The left banner gives way to the medium rectangle, so it is skipped while the rectangle is
  // wanted. The right one is shown either way.
  if (!mediumBannerShow) Show_SmallBanner1();
  Show_SmallBanner2();
  secondNetworkBannerAD = true;
  Sdk().HideBanner(Format::Banner, maxID->bannerAdUnitId);
}

// Hides the banners of both networks, so it need not know which was chosen. secondNetworkBannerAD
// keeps its value, but with bannerWanted_ cleared a late load no longer puts a banner up.
void AdManager::hidingBanner() {
  bannerWanted_ = false;
  if (SmallBanner_L1) Second().Hide(SmallBanner_L1);
  if (SmallBanner_R2) Second().Hide(SmallBanner_R2);
  Sdk().HideBanner(Format::Banner, maxID->bannerAdUnitId);
}

void AdManager::showingMRECBanner() {
  // Set before anything is shown, because the rectangle may still be loading: its loaded handler
  // checks this flag and shows it then.
  mediumBannerShow = true;
  if (bigBannerFailed) {
    Sdk().ShowBanner(Format::MRec, maxID->mrecAdUnitId);
    if (MediumBannerView) Second().Hide(MediumBannerView);
  } else {
    ShowMediumBanner();
    Sdk().HideBanner(Format::MRec, maxID->mrecAdUnitId);
  }
  // Makes room by hiding the left small banner; hidingMRECBanner shows it again under the same
  // condition.
  if (secondNetworkBannerAD && SmallBanner_L1) Second().Hide(SmallBanner_L1);
}

void AdManager::hidingMRECBanner() {
  mediumBannerShow = false;
  if (MediumBannerView) Second().Hide(MediumBannerView);
  Sdk().HideBanner(Format::MRec, maxID->mrecAdUnitId);
  if (secondNetworkBannerAD) Show_SmallBanner1();
}

// ---- the second network ----

void AdManager::OnSecondNetworkStarted() {
  // Must be set before any Show_ call can work, since those methods return while it is false.
  isSecondNetworkInitialized = true;
  Load_SmallBanner1();
  Load_SmallBanner2();
  LoadMediumBanner();
}

// Creates and loads the left view for the unit at the current index. It returns without a new view
// when one is loaded or loading, or when the device is offline. The failure handler calls it again
// after moving the index on.
void AdManager::Load_SmallBanner1() {
  if (isSmallBannerLoadedFirst || smallBannerleftStatus == LoadingStatus::Loading ||
      smallBannerleftStatus == LoadingStatus::Loaded || !Online())
    return;
  // Creation also binds the events, so the handlers are in place before the load starts.
  CreateSmallBanner1();
  Second().Load(SmallBanner_L1);
  // A view stays hidden after the request; showing it is left to the loaded handler or to
  // showingBanner.
  Second().Hide(SmallBanner_L1);
  Debug::Log("Load Left banner.");
}

void AdManager::Load_SmallBanner2() {
  if (isSmallBannerLoadedSecond || smallBanneRightstatus == LoadingStatus::Loading ||
      smallBanneRightstatus == LoadingStatus::Loaded || !Online())
    return;
  CreateSmallBanner2();
  Second().Load(SmallBanner_R2);
  Second().Hide(SmallBanner_R2);
  Debug::Log("Load  Right banner view.");
}

// Same pattern as the small banners, for the rectangle; the loaded handler shows it if
// mediumBannerShow is set by then.
void AdManager::LoadMediumBanner() {
  if (isMediumBannerLoaded || mediumBannerStatus == LoadingStatus::Loading || !Online()) return;
  CreateMediumBanner();
  Second().Load(MediumBannerView);
  Second().Hide(MediumBannerView);
}

namespace {
std::string UnitAt(const std::vector<std::string>& list, int index) {
  // An index outside the list, which includes index 0 of an empty list, gives an empty string
  // instead of a read past the end.
  if (index < 0 || index >= static_cast<int>(list.size())) return {};
  return list[static_cast<size_t>(index)];
}
}  // namespace

void AdManager::CreateSmallBanner1() {
  // Stepping to another unit needs a new view, so the old one is destroyed first; otherwise its
  // handle would be overwritten and the view could no longer be hidden or destroyed.
  if (SmallBanner_L1) DestroySmallBanner1();
  SmallBanner_L1 = Second().CreateView(UnitAt(SmallBanner_1, SmallBanner_L1_Index),
                                       SecondNetworkSdk::Size::Banner, banner1);
  BindSmallBanner1();
}

void AdManager::CreateSmallBanner2() {
  Debug::Log("Create  Load banner view.");
  if (SmallBanner_R2) DestroySmallBanner2();
  SmallBanner_R2 = Second().CreateView(UnitAt(SmallBanner_2, SmallBanner_R2_Index),
                                       SecondNetworkSdk::Size::Banner, banner2);
  BindSmallBanner2();
}

void AdManager::CreateMediumBanner() {
  // The handle need not be zeroed here because the next statement replaces it.
  if (MediumBannerView) Second().Destroy(MediumBannerView);
  MediumBannerView =
      Second().CreateView(UnitAt(MediumBanner, MedianBanner_index),
                          SecondNetworkSdk::Size::MediumRectangle, mediumBannerPosition);
  BindMediumBannerEvents();
}

void AdManager::DestroySmallBanner1() {
  if (!SmallBanner_L1) return;
  Second().Destroy(SmallBanner_L1);
  Debug::Log("Destroying banner ad.");
  // Zero means that there is no view; the show, hide and visibility methods test for it before
  // passing the handle on.
  SmallBanner_L1 = 0;
}

void AdManager::DestroySmallBanner2() {
  if (!SmallBanner_R2) return;
  Second().Destroy(SmallBanner_R2);
  Debug::Log("Destroying banner ad.");
  SmallBanner_R2 = 0;
}

// Walks down the list of unit ids for one side. With three units, failures move the index 0, 1, 2;
// the third failure puts it back to 0 and sets the failed flag, and once both sides are flagged
// showingBanner turns to mediation.
void AdManager::SmallBannerFailed(bool left, const std::string& error) {
  if (left) {
    Debug::Log("Left Banner view failed to load an ad with error : " + error);
    // Status and loaded flag must be reset before the retry below, because Load_SmallBanner1
    // returns early when either still says loaded.
    smallBannerleftStatus = LoadingStatus::NoInventory;
    isSmallBannerLoadedFirst = false;
    // The size is cast to int before 1 is subtracted, so an empty list gives -1 and goes straight
    // to the failed branch; unsigned arithmetic would wrap to a huge number.
    if (SmallBanner_L1_Index < static_cast<int>(SmallBanner_1.size()) - 1) {
      ++SmallBanner_L1_Index;
      Load_SmallBanner1();
    } else {
      SmallBanner_L1_Index = 0;
      banner1Failed = true;
    }
    return;
  }
  Debug::LogError("Right Banner view failed to load an ad with error : " + error);
  smallBanneRightstatus = LoadingStatus::NoInventory;
  isSmallBannerLoadedSecond = false;
  if (SmallBanner_R2_Index < static_cast<int>(SmallBanner_2.size()) - 1) {
    ++SmallBanner_R2_Index;
    Load_SmallBanner2();
  } else {
    SmallBanner_R2_Index = 0;
    banner2Failed = true;
  }
}

namespace {
// A paid impression of the second network: its own attribution report, no analytics event.
void SecondNetworkPaid(AdManager* m, bool medium, const std::string& unit, long long micros) {
  if (medium) {
    ++m->MREC_imppCount;
    Debug::Log("Medium Rectangle ad revenue paid");
    Debug::Log("Medium Rectangle ad record an impression" + std::to_string(m->MREC_imppCount));
  } else {
    ++m->banner_imppCount;
    Debug::Log("Banner ad revenue paid");
    Debug::Log("Banner ad record an impression" + std::to_string(m->banner_imppCount));
  }
  AdImpressionRecord rec;
  rec.adNetwork = "AdMob";
  rec.mediationPlatform = "Google";
  rec.adUnitId = unit;
  rec.adTypeCode = medium ? 10 : 5;
  // The amount arrives in millionths of the currency, so dividing by 1000 gives the rate per
  // thousand impressions directly: 2500 micros is 0.0025 per impression, or an ecpm of 2.5.
  rec.ecpm = static_cast<double>(micros) / 1000.0;
  rec.currency = "USD";
  AttributionTracker::TrackAdImpression(rec);
}
}  // namespace

void AdManager::BindSmallBanner1() {
  Ref<AdManager> self(this);
  const int view = SmallBanner_L1;
  SecondNetworkSdk::ViewEvents ev;
  ev.loaded = [self, view] {
    if (!self) return;
    Debug::Log("Left Banner view loaded an ad with response : " + Second().ResponseInfo(view));
    smallBannerleftStatus = LoadingStatus::Loaded;
    isSmallBannerLoadedFirst = true;
    self->banner1Failed = false;
    // Three conditions guard a late load: banners are still wanted, the second network is the one
    // in use, and the rectangle is not taking the left banner's place.
    if (self->bannerWanted_ && self->secondNetworkBannerAD && !self->mediumBannerShow)
      self->Show_SmallBanner1();
  };
  ev.failed = [self](const std::string& error) {
    if (self) self->SmallBannerFailed(true, error);
  };
  ev.paid = [self](long long micros) {
    if (self)
      SecondNetworkPaid(self.get(), false, UnitAt(self->SmallBanner_1, self->SmallBanner_L1_Index),
                        micros);
  };
  Second().Bind(view, std::move(ev));
}

void AdManager::BindSmallBanner2() {
  Ref<AdManager> self(this);
  const int view = SmallBanner_R2;
  SecondNetworkSdk::ViewEvents ev;
  ev.loaded = [self, view] {
    if (!self) return;
    Debug::Log("Rigt Banner view loaded an ad with response : " + Second().ResponseInfo(view));
    smallBanneRightstatus = LoadingStatus::Loaded;
    isSmallBannerLoadedSecond = true;
    self->banner2Failed = false;
    // No test of the rectangle here, since the right banner stays up beside it.
    if (self->bannerWanted_ && self->secondNetworkBannerAD) self->Show_SmallBanner2();
  };
  ev.failed = [self](const std::string& error) {
    if (self) self->SmallBannerFailed(false, error);
  };
  ev.paid = [self](long long micros) {
    if (self)
      SecondNetworkPaid(self.get(), false, UnitAt(self->SmallBanner_2, self->SmallBanner_R2_Index),
                        micros);
  };
  Second().Bind(view, std::move(ev));
}

void AdManager::BindMediumBannerEvents() {
  Ref<AdManager> self(this);
  SecondNetworkSdk::ViewEvents ev;
  ev.loaded = [self] {
    if (!self) return;
    mediumBannerStatus = LoadingStatus::Loaded;
    isMediumBannerLoaded = true;
    self->bigBannerFailed = false;
    if (self->mediumBannerShow) self->ShowMediumBanner();
  };
  ev.failed = [self](const std::string&) {
    if (!self) return;
    mediumBannerStatus = LoadingStatus::NoInventory;
    isMediumBannerLoaded = false;
    // Set at the first failure, not after the last unit as with the small banners, so a request
    // made while further units are being tried gets the mediation rectangle. A later successful
    // load clears it.
    self->bigBannerFailed = true;
    if (self->MedianBanner_index < static_cast<int>(self->MediumBanner.size()) - 1) {
      ++self->MedianBanner_index;
      self->LoadMediumBanner();
    } else {
      self->MedianBanner_index = 0;
    }
  };
  ev.paid = [self](long long micros) {
    if (self)
      SecondNetworkPaid(self.get(), true, UnitAt(self->MediumBanner, self->MedianBanner_index),
                        micros);
  };
  Second().Bind(MediumBannerView, std::move(ev));
}

// Returns quietly until the network has started and a view exists, so callers need no checks of
// their own. The position is passed again on each show, which lets a changed banner1 take effect
// without creating a new view.
void AdManager::Show_SmallBanner1() {
  if (!isSecondNetworkInitialized || !SmallBanner_L1) return;
  Hide_SmallBanner1Event();
  Second().Show(SmallBanner_L1);
  Second().SetPosition(SmallBanner_L1, banner1);
}

void AdManager::Show_SmallBanner2() {
  if (!isSecondNetworkInitialized || !SmallBanner_R2) return;
  Debug::Log("Showing  Right banner view.");
  Hide_SmallBanner2Event();
  Second().Show(SmallBanner_R2);
  Second().SetPosition(SmallBanner_R2, banner2);
}

void AdManager::ShowMediumBanner() {
  if (!isSecondNetworkInitialized || !MediumBannerView) return;
  Second().Hide(MediumBannerView);
  Second().Show(MediumBannerView);
  Second().SetPosition(MediumBannerView, mediumBannerPosition);
}

void AdManager::Hide_SmallBanner1Event() {
  if (!SmallBanner_L1) return;
  Second().Hide(SmallBanner_L1);
  Debug::Log("Hide Left banner.");
}

void AdManager::Hide_SmallBanner2Event() {
  if (!SmallBanner_R2) return;
  Second().Hide(SmallBanner_R2);
  Debug::Log("Hide  Right banner view.");
}

// ---- what is on screen ----

bool AdManager::bannerShown() const {
  return Sdk().BannerVisible(Format::Banner) ||
         (SmallBanner_L1 && Second().visible(SmallBanner_L1)) ||
         (SmallBanner_R2 && Second().visible(SmallBanner_R2));
}

bool AdManager::mrecShown() const {
  return Sdk().BannerVisible(Format::MRec) ||
         (MediumBannerView && Second().visible(MediumBannerView));
}

bool AdManager::fullScreenAdShowing() const { return Sdk().fullScreenShowing(); }

// Describes the visible banners and rectangles as text, second network first, joined by "; ", or
// "none" when nothing is up. Mediation entries also carry their position name. Full-screen ads are
// not listed; fullScreenAdShowing reports those.
std::string AdManager::onScreen() const {
  std::vector<std::string> parts;
  if (SmallBanner_L1 && Second().visible(SmallBanner_L1))
    parts.push_back("second network banner left");
  if (SmallBanner_R2 && Second().visible(SmallBanner_R2))
    parts.push_back("second network banner right");
  if (MediumBannerView && Second().visible(MediumBannerView))
    parts.push_back("second network medium rectangle");
  if (Sdk().BannerVisible(Format::Banner))
    parts.push_back(std::string("mediation banner ") +
                    AdPositionName(Sdk().BannerPosition(Format::Banner)));
  if (Sdk().BannerVisible(Format::MRec))
    parts.push_back(std::string("mediation MREC ") +
                    AdPositionName(Sdk().BannerPosition(Format::MRec)));
  std::string out;
  for (const auto& p : parts) out += (out.empty() ? "" : "; ") + p;
  return out.empty() ? "none" : out;
}

}  // namespace tv
