/*
 * Simulates an ad mediation SDK with one slot per format, holding the unit id, load state and
 * counters, while AdSimulator's settings decide each answer. CreateBanner and Load schedule their
 * result through Later; its call-back updates the slot, then raises an event. Raise and RaiseError
 * call the subscribers on the worker thread or inline, depending on workerThreadEvents.
 * Full-screen formats need a finished Load before each Show and share the showing_ pointer. A
 * banner's impression is paid once it is both loaded and shown, in either order.
 */
#include "platform/ads/MediationSdk.h"

#include "engine/core/Statics.h"
#include "engine/io/Application.h"
#include "platform/ads/AdMainThread.h"
#include "platform/ads/AdSimulator.h"

namespace tv {
namespace {
const bool kReset = TV_STATIC_RESET(
    "MediationSdk", [] { MediationSdk::Get().Reset(); }, StaticScope::World);

const char* FormatName(MediationSdk::Format f) {
  switch (f) {
    case MediationSdk::Format::Banner:
      return "BANNER";
    case MediationSdk::Format::MRec:
      return "MREC";
    case MediationSdk::Format::Interstitial:
      return "INTER";
    case MediationSdk::Format::Rewarded:
      return "REWARDED";
    case MediationSdk::Format::AppOpen:
      return "APPOPEN";
  }
  return "?";
}

// Reads the settings at the moment of the call, so a load is judged when its answer falls due, not
// when it was requested.
bool Available(MediationSdk::Format f) {
  const auto& s = AdSimulator::Get().settings;
  switch (f) {
    case MediationSdk::Format::Interstitial:
      return s.interstitialAvailable;
    case MediationSdk::Format::Rewarded:
      return s.rewarded != RewardedOutcome::Unavailable;
    case MediationSdk::Format::AppOpen:
      return s.appOpenAvailable;
    case MediationSdk::Format::Banner:
    case MediationSdk::Format::MRec:
      return s.bannerFill;
  }
  return false;
}
}  // namespace

const char* AdPositionName(AdPosition p) {
  switch (p) {
    case AdPosition::TopCenter:
      return "top";
    case AdPosition::BottomCenter:
      return "bottom";
    case AdPosition::Centered:
      return "centre";
    case AdPosition::TopLeft:
      return "top left";
    case AdPosition::TopRight:
      return "top right";
    case AdPosition::BottomLeft:
      return "bottom left";
    case AdPosition::BottomRight:
      return "bottom right";
  }
  return "?";
}

MediationSdk& MediationSdk::Get() {
  (void)kReset;
  static MediationSdk sdk;
  return sdk;
}

void MediationSdk::Reset() {
  onSdkInitialized.clear();
  events_.clear();
  slots_.clear();
  showing_ = nullptr;
  initialized_ = false;
}

void MediationSdk::Later(float seconds, std::function<void()> call) {
  AdSimulator::Get().After(seconds, std::move(call));
}

AdInfo MediationSdk::InfoFor(Format f, const std::string& unit, double revenue) const {
  return AdInfo{AdSimulator::Get().settings.networkName, unit, FormatName(f), revenue};
}

// Some events come from the network's own thread, as on a device; the subscribers hand them on.
void MediationSdk::Raise(Format f, std::vector<Handler> Events::*list, const std::string& unit,
                         double revenue) {
  // The copy lets a handler subscribe others, or Reset clear the lists, while this event is still
  // being delivered; a handler added from here on misses this event.
  const std::vector<Handler> handlers = events_[f].*list;
  const AdInfo info = InfoFor(f, unit, revenue);
  auto run = [handlers, unit, info] {
    for (const Handler& h : handlers) h(unit, info);
  };
  // Inline handlers run before Raise returns and may call back into the SDK, so callers update the
  // slot before raising. On the worker, one queue keeps events in the order they were raised.
  if (AdSimulator::Get().settings.workerThreadEvents)
    AdMainThread::OnWorker(run);
  else
    run();
}

void MediationSdk::RaiseError(Format f, std::vector<ErrorHandler> Events::*list,
                              const std::string& unit, const std::string& error) {
  const std::vector<ErrorHandler> handlers = events_[f].*list;
  auto run = [handlers, unit, error] {
    for (const ErrorHandler& h : handlers) h(unit, error);
  };
  if (AdSimulator::Get().settings.workerThreadEvents)
    AdMainThread::OnWorker(run);
  else
    run();
}

void MediationSdk::InitializeSdk() {
  if (initialized_) return;
  AdMainThread::Post([this] {
    // Set before the calls so that subscribers already see initialized() as true. The list is read
    // here, not at the request, so a subscriber added before the frame ends is still called.
    initialized_ = true;
    const auto calls = onSdkInitialized;
    for (const auto& c : calls) c();
  });
}

bool MediationSdk::HasUserConsent() const { return AdSimulator::Get().settings.consent; }

void MediationSdk::CreateBanner(Format f, const std::string& unitId, AdPosition position) {
  Slot& s = SlotOf(f);
  s.unitId = unitId;
  s.position = position;
  s.loaded = false;
  // The SDK loads and refreshes its banners by itself.
  Later(AdSimulator::Get().settings.loadLatency, [this, f, unitId] {
    // Looks the slot up again and drops the answer if the format was given another unit id while
    // this load was pending.
    Slot& slot = SlotOf(f);
    if (slot.unitId != unitId) return;
    ++slot.loads;
    // Availability is tested first, so a load refused because the format is off uses up none of
    // the unit's scripted failures. With unitFailures at 2, two loads fail here and the third
    // fills.
    if (Available(f) && AdSimulator::Get().TakeUnitLoad(unitId)) {
      slot.loaded = true;
      Raise(f, &Events::loaded, unitId, 0);
      // Covers a banner shown before it loaded. If an inline loaded handler has just called
      // ShowBanner, paid is already set and the impression is not counted twice.
      if (slot.visible && !slot.paid) {
        slot.paid = true;
        Raise(f, &Events::revenuePaid, unitId, AdSimulator::Get().settings.revenue);
      }
    } else {
      RaiseError(f, &Events::loadFailed, unitId, "No fill");
    }
  });
}

void MediationSdk::SetPlacement(Format, const std::string&, const std::string&) {}

void MediationSdk::ShowBanner(Format f, const std::string& unitId) {
  // Counted before the unit check, so a request for a unit that is not in the slot counts too.
  ++AdSimulator::Get().bannerRequests;
  Slot& s = SlotOf(f);
  if (s.unitId != unitId) return;
  s.visible = true;
  // Covers a banner that loaded before it was shown; paid keeps later hide and show rounds from
  // paying again.
  if (s.loaded && !s.paid) {
    s.paid = true;
    Raise(f, &Events::revenuePaid, unitId, AdSimulator::Get().settings.revenue);
  }
}

void MediationSdk::HideBanner(Format f, const std::string& unitId) {
  Slot& s = SlotOf(f);
  if (s.unitId == unitId) s.visible = false;
}

bool MediationSdk::BannerVisible(Format f) const {
  // Uses find rather than SlotOf, which would add an empty slot and cannot be called on a const
  // object.
  auto it = slots_.find(f);
  return it != slots_.end() && it->second.visible && it->second.loaded;
}

AdPosition MediationSdk::BannerPosition(Format f) const {
  auto it = slots_.find(f);
  return it == slots_.end() ? AdPosition::BottomCenter : it->second.position;
}

void MediationSdk::Load(Format f, const std::string& unitId) {
  Slot& s = SlotOf(f);
  // Another unit id starts a fresh slot with its counters at 0; the old unit's pending answer then
  // fails the id check in its call-back.
  if (s.unitId != unitId) {
    s = Slot{};
    s.unitId = unitId;
  }
  // Counts requests, not network loads: three calls before the first answer make this 3 but
  // schedule a single answer.
  ++s.loads;
  if (s.ready || s.loading) return;  // one ad at a time per unit
  s.loading = true;
  Later(AdSimulator::Get().settings.loadLatency, [this, f, unitId] {
    Slot& slot = SlotOf(f);
    if (slot.unitId != unitId) return;
    slot.loading = false;
    if (Available(f) && AdSimulator::Get().TakeUnitLoad(unitId)) {
      slot.ready = true;
      Raise(f, &Events::loaded, unitId, 0);
    } else {
      RaiseError(f, &Events::loadFailed, unitId, "No fill");
    }
  });
}

bool MediationSdk::IsReady(Format f, const std::string& unitId) const {
  auto it = slots_.find(f);
  // The settings say how the network answers from now on: a format switched off has no ad.
  return it != slots_.end() && it->second.unitId == unitId && it->second.ready && Available(f);
}

void MediationSdk::Show(Format f, const std::string& unitId, const std::string&,
                        const std::string&) {
  Slot& s = SlotOf(f);
  if (s.unitId != unitId) return;
  ++s.shows;
  // A second request for the ad already on screen is the same impression, not a new one.
  if (showing_ == &s) return;
  if (!s.ready) {
    RaiseError(f, &Events::displayFailed, unitId, "Ad not ready");
    return;
  }
  const bool rewarded = f == Format::Rewarded;
  // Captured now, so changing the settings while the video plays does not alter how this one ends.
  const RewardedOutcome outcome = AdSimulator::Get().settings.rewarded;
  if (rewarded) ++AdSimulator::Get().rewardedRequests;
  if (f == Format::Interstitial) ++AdSimulator::Get().interstitialRequests;
  // The ad is used up even if displaying it fails below, so another Load must fill before the next
  // Show.
  s.ready = false;
  if (rewarded && outcome == RewardedOutcome::Fail) {
    RaiseError(f, &Events::displayFailed, unitId, "Display failed");
    return;
  }
  // Map nodes keep their address when other formats are added, so the call-back can compare this
  // pointer with its own slot.
  showing_ = &s;
  ++s.shown;
  // A full-screen ad sends the game to the background while it is up, as on a phone.
  Application::NotifyPause(true);
  Raise(f, &Events::displayed, unitId, 0);
  // The impression is paid on display, so a video closed early still brings revenue; one that
  // failed to display has returned above and brings none.
  Raise(f, &Events::revenuePaid, unitId, AdSimulator::Get().settings.revenue);
  Later(AdSimulator::Get().settings.latency, [this, f, unitId, rewarded, outcome] {
    Slot& slot = SlotOf(f);
    if (showing_ != &slot) return;
    showing_ = nullptr;
    // The reward is raised before hidden, so a subscriber can know of it by the time the ad
    // closes. A video closed early raises hidden alone.
    if (rewarded && outcome == RewardedOutcome::Complete)
      Raise(f, &Events::rewardEarned, unitId, 0);
    Raise(f, &Events::hidden, unitId, 0);
    Application::NotifyPause(false);
  });
}

int MediationSdk::loadRequests(Format f) const {
  auto it = slots_.find(f);
  return it == slots_.end() ? 0 : it->second.loads;
}
int MediationSdk::showRequests(Format f) const {
  auto it = slots_.find(f);
  return it == slots_.end() ? 0 : it->second.shows;
}
int MediationSdk::shownCount(Format f) const {
  auto it = slots_.find(f);
  return it == slots_.end() ? 0 : it->second.shown;
}

}  // namespace tv
