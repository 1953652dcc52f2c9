/*
 * Runs a spin from the button press to the payout. A press uses up an available spin or waits for
 * a rewarded video; StartSpin then draws the stop angle and RotateWheel turns the wheel to it. The
 * sector last stored through SetSelectedReward is the one that pays: ShowHideParticles leads to
 * GivePrize, which pays it, clears the spinning flag and gives the buttons back. The count of
 * spins left lives in PlayerPrefs under "SpinAvail", the cash in PlayerInventory, and the prizes
 * and timing in FortuneWheelConfig.
 */
#include "game/rewards/FortuneWheel.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/io/Debug.h"
#include "engine/io/NumberFormat.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/io/Random.h"
#include "engine/render/ParticleSystem.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/garage/UIManager.h"
#include "game/monetisation/AdManager.h"
#include "game/presentation/EnglishOverlay.h"
#include "game/profile/PlayerInventory.h"
#include "game/rewards/FortuneWheelConfig.h"
#include "game/rewards/TimerForSpin.h"
#include "game/rewards/WheelPart.h"
#include "platform/analytics/Analytics.h"

namespace tv {
namespace {
// The three special sectors are positions in the prize list, compared with _selectReward, so
// reordering the prizes gives these roles to other sectors.
constexpr int kDuck = 2;
constexpr int kDoubleReward = 5;
constexpr int kFreeSpin = 7;
constexpr int kDraws = 12;  // the stop angle is drawn from twelve values, whatever the prizes
constexpr int kAudioSources = 5;
constexpr float kParticleSeconds = 2.5f;
// Must stay below kParticleSeconds: GivePrize stops all coroutines when the particles end, and a
// longer count-up would be cut off before its final value.
constexpr float kCountUpSeconds = 1.5f;

int Cash() {
  PlayerInventory* inv = PlayerInventory::Instance.get();
  return inv ? inv->GetCash() : 0;
}
}  // namespace

void FortuneWheel::Reflect(Reflector<FortuneWheel>& r) {
  TV_FIELD(r, spinButton);
  TV_FIELD(r, coinsText);
  TV_FIELD(r, selectedText);
  TV_FIELD(r, timer4Spin);
  TV_FIELD(r, GameCurrencyKey);
  TV_FIELD(r, wheelToRotate);
  TV_FIELD(r, wheelPartsParent);
  TV_FIELD(r, winParticles);
  TV_FIELD(r, _selectReward);
  r.Property("SelectedReward", &FortuneWheel::SelectedReward, &FortuneWheel::SetSelectedReward);
  TV_FIELD(r, cost);
  TV_FIELD(r, audSource);
  TV_FIELD(r, wheelParts);
  TV_FIELD(r, spinning);
  TV_FIELD(r, anglePerReward);
  TV_FIELD(r, Ad);
  TV_FIELD(r, backbtn);
  TV_FIELD(r, remainigs);
  TV_FIELD(r, Gameplay);
  TV_OP(r, onClickSpinNow);
  TV_OP(r, SpinAfterAd);
  TV_OP(r, Spin1);
  TV_OP(r, StartSpin);
  TV_OP(r, ShowHideParticles);
  TV_OP(r, GivePrize);
  TV_OP(r, ChangeAdStatus);
  TV_OP(r, PlayHitClip);
  TV_OP(r, True);
  TV_OP(r, False);
}

FortuneWheel* FortuneWheel::Get() {
  if (!Instance) Instance = FindObjectOfType<FortuneWheel>(true);
  RegisterStaticReset("FortuneWheel::instance", [] { Instance = nullptr; });
  return Instance.get();
}

void FortuneWheel::Awake() {
  // A wheel that fails to claim the instance stops here, so it adds no button listener and no
  // audio sources.
  if (!ClaimInstance(Instance, this, InstancePolicy::FirstWins)) return;
  Create();
}

void FortuneWheel::Create() {
  // Running the setup twice would add a second click listener, and one press would then ask for
  // two spins.
  if (created_) return;
  created_ = true;
  if (timer4Spin) timer4Spin->gameObject->SetActive(true);
  if (spinButton) {
    Ref<FortuneWheel> self(this);
    spinButton->onClick.AddListener([self] {
      if (self) self->onClickSpinNow();
    });
  }
  spinning = false;
  FortuneWheelConfig* config = FortuneWheelConfig::Get();
  const int count = config ? static_cast<int>(config->prizes.size()) : 0;
  if (count > 0) {
    // Whole degrees, because both operands are integers: 8 prizes give 45.
    anglePerReward = static_cast<float>(360 / count);
  } else {
    anglePerReward = 0;
    Debug::LogError("FortuneWheel: the wheel has no prizes; every sector pays 0");
  }
  wheelParts.clear();
  if (wheelPartsParent) {
    for (int i = 0; i < wheelPartsParent->childCount(); ++i) {
      Transform* child = wheelPartsParent->GetChild(i);
      if (WheelPart* part = child->gameObject->GetComponent<WheelPart>())
        wheelParts.push_back(part);
      // Child i stands for prize i: with 8 prizes, child 2 is set to -90 degrees. Children past
      // the last prize keep the angle they have.
      if (i < count) child->SetLocalEulerAngles({0, 0, -i * anglePerReward});
    }
  }
  audSource.clear();
  for (int i = 0; i < kAudioSources; ++i) {
    AudioSource* src = gameObject->AddComponent<AudioSource>();
    src->playOnAwake = false;
    src->loop = false;
    audSource.push_back(src);
  }
}

void FortuneWheel::Start() {
  PlayerPrefs::GetInt("Spinwheel");  // read for the menu's sake; it changes nothing here
}

void FortuneWheel::OnEnable() {
  ChangeAdStatus();
  // The panel opens on the player's cash; the count-up after a payout takes it from there.
  if (coinsText && !spinning) coinsText->text = Formatted(Cash());
}

// Copies the cash one way, from the profile to a plain preference; the wheel itself reads its cash
// from PlayerInventory.
void FortuneWheel::MirrorCash() {
  PlayerPrefs::SetInt(GameCurrencyKey, Cash());
  PlayerPrefs::Save();
}

void FortuneWheel::OnApplicationPause(bool) { MirrorCash(); }
void FortuneWheel::OnApplicationQuit() { MirrorCash(); }

int FortuneWheel::Prize(int index) const {
  FortuneWheelConfig* config = FortuneWheelConfig::Get();
  return config ? config->PrizeAt(index) : 0;
}

std::string FortuneWheel::Formatted(int v) const {
  FortuneWheelConfig* config = FortuneWheelConfig::Get();
  return config ? config->GetValueFormated(v) : FormatThousands(v);
}

// Keeps the index inside the prize list: with 8 prizes, 9 becomes 7 and -2 becomes 0, and without
// a config it is 0. The label is filled in during a spin and blank otherwise.
void FortuneWheel::SetSelectedReward(int v) {
  FortuneWheelConfig* config = FortuneWheelConfig::Get();
  const int last = config ? static_cast<int>(config->prizes.size()) - 1 : -1;
  std::string label, arabic;
  if (v < 0) {
    _selectReward = 0;
    if (spinning) label = arabic = Formatted(Prize(0));
  } else {
    _selectReward = std::min(v, std::max(last, 0));
    if (spinning) {
      if (_selectReward == kDoubleReward)
        label = "Double Reward", arabic = "مكافأة مضاعفة";
      else if (_selectReward == kDuck)
        label = "Duck", arabic = "بطة";
      else if (_selectReward == kFreeSpin)
        label = "Free Spin", arabic = "لفة مجانية";
      else
        label = arabic = Formatted(Prize(_selectReward));
    }
  }
  EnglishOverlay::Write(selectedText, arabic, label);
}

void FortuneWheel::onClickSpinNow() {
  const int avail = PlayerPrefs::GetInt("SpinAvail");
  if (avail > 0) {
    PlayerPrefs::SetInt("SpinAvail", avail - 1);
    SpinAfterAd();
  } else if (AdManager* ads = FindObjectOfType<AdManager>()) {
    // The video may end after the wheel is gone, so the callback holds a Ref and tests it. It goes
    // to Spin1, which has no cash check, since the video has paid for the spin.
    Ref<FortuneWheel> self(this);
    ads->ShowRewardedAd([self] {
      if (self) self->Spin1();
    });
  }
  Analytics::LogEvent("OnclickSpin_Pressed");
}

void FortuneWheel::SpinAfterAd() {
  // A spin granted by the timer waives the cash check. The flag is read here and in the next step,
  // so it must not be cleared before them.
  if (Cash() < cost && !TimerForSpin::isSpinActivated) return;
  // The countdown's own button offers only the spin it granted: once that is used it is not
  // pressable again, or it would spin for nothing as often as it is pressed.
  if (TimerForSpin::isSpinActivated && timer4Spin && timer4Spin->SpinButton &&
      timer4Spin->SpinButton != spinButton)
    timer4Spin->SpinButton->interactable = false;
  TimerForSpin::SetSpinActivated(false);
  if (spinButton) spinButton->interactable = false;
  StartSpin();
  if (timer4Spin) timer4Spin->gameObject->SetActive(true);
  if (Ad) Ad->SetActive(true);
}

void FortuneWheel::Spin1() {
  TimerForSpin::SetSpinActivated(false);
  if (spinButton) spinButton->interactable = false;
  StartSpin();
  if (timer4Spin) timer4Spin->gameObject->SetActive(true);
}

void FortuneWheel::StartSpin() {
  if (backbtn) backbtn->SetActive(false);
  if (spinning) return;
  if (!gameObject->activeInHierarchy()) {
    Debug::LogError("FortuneWheel: a spin was asked for while the wheel is hidden");
    return;
  }
  const int r = Random::Range(0, kDraws);
  StopAllCoroutines();
  FortuneWheelConfig* config = FortuneWheelConfig::Get();
  const float time = config ? static_cast<float>(config->duration) : 5.0f;
  const int turns = config ? config->speedMultiplier : 5;
  // The target is an absolute angle, sector offset plus full turns: with 45 degrees per prize, a
  // draw of 3 and 5 turns it is 135 + 1800 = 1935, which comes to rest at 135.
  StartCoroutine(RotateWheel(time, anglePerReward * r + turns * 360.0f));
}

Routine FortuneWheel::RotateWheel(float time, float maxAngle) {
  spinning = true;
  Transform* wheel = wheelToRotate ? wheelToRotate.get() : transform;
  Ref<Transform> wheelRef(wheel);
  float elapsed = 0;
  const float start = wheel->localEulerAngles().z;
  // Taking off the current angle makes the stop independent of where the last spin ended: from 90
  // to 1935 the wheel turns 1845 degrees.
  const float rotation = maxAngle - start;
  FortuneWheelConfig* config = FortuneWheelConfig::Get();
  while (elapsed < time) {
    // The wheel's transform can be destroyed between frames, so the Ref is tested before the raw
    // pointer is used again.
    if (!wheelRef) co_return;
    const float done = config ? config->Evaluate(elapsed / time) : elapsed / time;
    wheel->SetLocalEulerAngles({0, 0, start + rotation * done});
    elapsed += Time::deltaTime;
    co_await NextFrame{};
  }
  if (!wheelRef) co_return;
  // The loop leaves once elapsed reaches the full time, usually without having drawn the final
  // position, so the exact stop angle is set here.
  wheel->SetLocalEulerAngles({0, 0, start + rotation});
  // The count-up runs from the cash before this spin's payout to the cash after it, so both are
  // taken before the payout can run.
  const int before = Cash();
  const int after = before + Prize(_selectReward);
  StartCoroutine(ShowHideParticles());
  StartCoroutine(CountUp(coinsText, after, before));
}

// Special sectors go straight to GivePrize; the others play the particles for 2.5 s first. Extra
// spins are stored before GivePrize, because it refreshes the remaining-spins text and the ad
// object from that count.
Routine FortuneWheel::ShowHideParticles() {
  const int sel = _selectReward;
  if (sel == kDuck) {
    GivePrize();
  } else if (sel == kFreeSpin) {
    PlayerPrefs::SetInt("SpinAvail", PlayerPrefs::GetInt("SpinAvail") + 1);
    GivePrize();
  } else if (sel == kDoubleReward) {
    PlayerPrefs::SetInt("SpinAvail", PlayerPrefs::GetInt("SpinAvail") + 2);
    GivePrize();
  } else {
    if (winParticles) {
      winParticles->gameObject->SetActive(true);
      winParticles->Play();
    }
    co_await WaitForSeconds{kParticleSeconds};
    if (winParticles) winParticles->gameObject->SetActive(false);
    GivePrize();
  }
}

// Ends the spin on every sector. Special sectors are paid from the prize list as well, so a
// non-zero entry there adds cash on top of their effect. The selection is reset last, since the
// payout still needs it, and by then spinning is false, so the label goes blank.
void FortuneWheel::GivePrize() {
  StopAllCoroutines();
  spinning = false;
  if (PlayerInventory* inv = PlayerInventory::Instance.get()) inv->UpdateCash(Prize(_selectReward));
  if (Gameplay && UIManager::Instance) UIManager::Instance->GetCash();
  if (spinButton) spinButton->interactable = true;
  if (backbtn) backbtn->SetActive(true);
  ChangeAdStatus();
  SetSelectedReward(0);
}

Routine FortuneWheel::CountUp(Ref<Text> l, int targetValue, int startingValue) {
  if (!l) co_return;
  l->text = std::to_string(startingValue);
  float t = 0;
  while (t < kCountUpSeconds) {
    co_await NextFrame{};
    if (!l) co_return;
    t += Time::deltaTime;
    const float k = std::clamp(t / kCountUpSeconds, 0.0f, 1.0f);
    // The step is computed in double so that large sums keep their digits. From 1000 to 1500, at
    // 0.75 s of 1.5 s, k is 0.5 and the text shows 1250.
    const double v = startingValue + static_cast<double>(targetValue - startingValue) * k;
    l->text = Formatted(static_cast<int>(v));
  }
  l->text = Formatted(targetValue);
}

// Reads the stored count afresh, so it must be called after a change to "SpinAvail"; the ad object
// appears when no spin is left.
void FortuneWheel::ChangeAdStatus() {
  const int avail = PlayerPrefs::GetInt("SpinAvail");
  EnglishOverlay::Write(remainigs, "اللفات المتبقية: " + std::to_string(avail),
                        "Remaining Spins :" + std::to_string(avail));
  if (Ad) Ad->SetActive(avail <= 0);
}

void FortuneWheel::PlayHitClip() {
  FortuneWheelConfig* config = FortuneWheelConfig::Get();
  // Takes the first idle source, so up to five ticks can overlap; when all are busy the tick is
  // dropped rather than cutting one short.
  for (auto& src : audSource) {
    if (!src || src->isPlaying()) continue;
    src->clip = config ? config->tingSound : Ref<AudioClip>();
    src->Play();
    return;
  }
}

void FortuneWheel::True() { Gameplay = true; }
void FortuneWheel::False() { Gameplay = false; }

}  // namespace tv
