/*
 * Reads and writes the player's profile in one key-value store: cash, best score, owned cars,
 * settings and each car's looks. Stored values are not cached here; every getter goes back to the
 * store. Game-wide values use a key constant as it is, ownership and video counts put the constant
 * before the car name, and looks and tuning put it after, so changing a constant or a car name
 * loses sight of what was saved. Awake claims Instance for the first copy, and Start keeps that
 * copy across scene loads.
 */
#include "game/profile/PlayerInventory.h"

#include <fmt/format.h>

#include <climits>

#include "engine/core/World.h"
#include "engine/io/Debug.h"
#include "platform/securestore/SecureStore.h"

namespace tv {
namespace {
// Cash and counters have no bounds by design, but an int that runs past its range would turn a
// fortune into a debt: stop at the ends instead.
int SaturatingAdd(int a, int b) {
  // Widened before adding, so the sum itself cannot overflow: with a 32-bit int, 2147483647 + 1 is
  // held exactly and then cut back to 2147483647.
  long long s = static_cast<long long>(a) + b;
  if (s > INT_MAX) return INT_MAX;
  if (s < INT_MIN) return INT_MIN;
  return static_cast<int>(s);
}

// The range from tab to carriage return also takes in line feed, vertical tab and form feed.
bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  // No digit has this value, so ParseHexPair can take any negative result as a failure.
  return -1;
}

// One two-character window as a byte: blanks around the digits are allowed, nothing else.
bool ParseHexPair(std::string_view pair, int& out) {
  while (!pair.empty() && IsBlank(pair.front())) pair.remove_prefix(1);
  while (!pair.empty() && IsBlank(pair.back())) pair.remove_suffix(1);
  // Two blanks trim to nothing and are refused, while a blank and one digit pass: " 7" reads as 7.
  if (pair.empty()) return false;
  int v = 0;
  for (char c : pair) {
    int d = HexDigit(c);
    if (d < 0) return false;
    // "2F" goes from 0 to 2, then 2 * 16 + 15 = 47.
    v = v * 16 + d;
  }
  // Written only on success; a refused pair leaves out untouched.
  out = v;
  return true;
}
}  // namespace

void PlayerInventory::Reflect(Reflector<PlayerInventory>& r) {
  TV_FIELD(r, DeleteAll);
  TV_FIELD(r, InitialCoins);
  TV_FIELD(r, CurrentHUDColor);
  // The key names are fixed: readable, never set from a scene.
  r.Property("SCORE_KEY", &PlayerInventory::SCORE_KEY)
      .Property("COINS_KEY", &PlayerInventory::COINS_KEY)
      .Property("WEAPONS_KEY", &PlayerInventory::WEAPONS_KEY)
      .Property("WEAPONS_BOUGHT_KEY", &PlayerInventory::WEAPONS_BOUGHT_KEY)
      .Property("MUSIC_KEY", &PlayerInventory::MUSIC_KEY)
      .Property("SOUND_KEY", &PlayerInventory::SOUND_KEY)
      .Property("LANG_KEY", &PlayerInventory::LANG_KEY)
      .Property("LAST_WEAPON_KEY", &PlayerInventory::LAST_WEAPON_KEY)
      .Property("SHARE_CLAIMED_KEY", &PlayerInventory::SHARE_CLAIMED_KEY)
      .Property("RATE_US", &PlayerInventory::RATE_US)
      .Property("PROMO_COUNT", &PlayerInventory::PROMO_COUNT)
      .Property("HDMode", &PlayerInventory::HDMode)
      .Property("HD_SLOWMO", &PlayerInventory::HD_SLOWMO)
      .Property("HD_COLOR", &PlayerInventory::HD_COLOR)
      .Property("HD_CAR_SETTING_SUSPENSION", &PlayerInventory::HD_CAR_SETTING_SUSPENSION)
      .Property("HD_CAR_SETTING_CAMBER", &PlayerInventory::HD_CAR_SETTING_CAMBER)
      .Property("HD_RIMS", &PlayerInventory::HD_RIMS)
      .Property("HD_COLOR_MATERIAL", &PlayerInventory::HD_COLOR_MATERIAL);
  // Operations with at most one argument; the two-argument ones are called from code only.
  TV_OP(r, UpdateCash);
  TV_OP(r, GetCash);
  TV_OP(r, CanBuy);
  TV_OP(r, AddFreeCoin);
  TV_OP(r, UpdateScore);
  TV_OP(r, GetHeighestScore);
  TV_OP(r, BuyCar);
  TV_OP(r, BuyCarwith_coin);
  TV_OP(r, IsCarBought);
  TV_OP(r, UpdateCarVideos);
  TV_OP(r, GetSoundsPrefs);
  TV_OP(r, SetSoundPrefs);
  TV_OP(r, GetMusicPrefs);
  TV_OP(r, SetMusicPrefs);
  TV_OP(r, GetLanguageSelected);
  TV_OP(r, SetLanguage);
  TV_OP(r, IsLanguageSelected);
  TV_OP(r, GetLastSelectedCar);
  TV_OP(r, SetLastSelectedCar);
  TV_OP(r, GetHDMode);
  TV_OP(r, SetHDMode);
  TV_OP(r, GetSlowMo);
  TV_OP(r, SetSlowMo);
  TV_OP(r, ShareRewardClaimed);
  TV_OP(r, IsShareClaimed);
  TV_OP(r, SetRateDone);
  TV_OP(r, IsRateDisplayed);
  TV_OP(r, SetIncPromoCount);
  TV_OP(r, GetIncPromoCount);
  TV_OP(r, GetColor);
  TV_OP(r, IsColorApplied);
  TV_OP(r, GetCarRims);
  TV_OP(r, GetColorMaterial);
  TV_OP(r, IsMaterialSaved);
}

// The single way to the store for the whole class, so all profile data stays in the same place.
ProfileStore& PlayerInventory::Store() { return SecureStore::Default(); }

void PlayerInventory::Awake() {
  // The wipe comes before the duplicate test: even a copy about to be discarded clears the store,
  // which is why the profile object lives only in the start-up objects and is never copied.
  if (DeleteAll) Store().DeleteAll();
  ClaimInstance(Instance, this, InstancePolicy::FirstWins);
}

void PlayerInventory::Start() {
  // Awake has already settled which copy holds Instance, so a duplicate is not kept alive here.
  if (Instance.get() == this) DontDestroyOnLoad(gameObject);
}

// -- cash and score --

int PlayerInventory::UpdateCash(int _value) {
  // InitialCoins stands in until cash is first stored: with 500 there, a first change of -200
  // stores 300. A negative amount spends, and the balance is not tested here; CanBuy is the
  // separate question.
  const int cash = SaturatingAdd(Store().GetInt(COINS_KEY, InitialCoins), _value);
  Store().SetInt(COINS_KEY, cash);
  Debug::Log("UpdateCash");
  return cash;
}

int PlayerInventory::GetCash() { return Store().GetInt(COINS_KEY, 0); }

bool PlayerInventory::CanBuy(int _value) {
  // Uses the same fallback as UpdateCash, so the starting coins count before any cash is stored. A
  // balance equal to the price is enough.
  return Store().GetInt(COINS_KEY, InitialCoins) >= _value;
}

// Sets the balance to 20000 whatever it was; nothing is added to the old amount.
void PlayerInventory::AddFreeCoin() { Store().SetInt(COINS_KEY, 20000); }

void PlayerInventory::UpdateScore(int _value) {
  // Keeps the best score: with 900 stored, 700 changes nothing and 950 replaces it.
  if (_value > Store().GetInt(SCORE_KEY, 0)) Store().SetInt(SCORE_KEY, _value);
}

int PlayerInventory::GetHeighestScore() { return Store().GetInt(SCORE_KEY, 0); }

// -- cars --

void PlayerInventory::BuyCar(const std::string& _carName) {
  // The "(Clone)" suffix is part of the key, so IsCarBought finds this purchase only when asked
  // with the suffixed name. BuyCarwith_coin stores under the name exactly as given.
  Store().SetInt(WEAPONS_BOUGHT_KEY + _carName + "(Clone)", 1);
  Debug::Log(_carName);
}

void PlayerInventory::BuyCarwith_coin(const std::string& _carName) {
  const std::string key = WEAPONS_BOUGHT_KEY + _carName;
  Store().SetInt(key, 1);
  Debug::Log(fmt::format("{} {}", _carName, Store().GetInt(key, 0)));
}

bool PlayerInventory::IsCarBought(const std::string& _carName) {
  return Store().GetInt(WEAPONS_BOUGHT_KEY + _carName, 0) == 1;
}

// Counts one video off and returns what is left. GetRemainCarVideos should have stored the
// starting count before this: from 3 it goes to 2, but a car without a stored count starts at 0.
int PlayerInventory::UpdateCarVideos(const std::string& _carName) {
  const std::string key = WEAPONS_KEY + _carName;
  const int n = SaturatingAdd(Store().GetInt(key, 0), -1);
  Store().SetInt(key, n);
  return n;
}

int PlayerInventory::GetRemainCarVideos(const std::string& _carName, int defaultVideosCount) {
  const std::string key = WEAPONS_KEY + _carName;
  // The first call stores its default and later calls ignore theirs: asked with 3 and then with 5,
  // the answer is still 3 until UpdateCarVideos lowers it.
  if (Store().HasKey(key)) return Store().GetInt(key, defaultVideosCount);
  Store().SetInt(key, defaultVideosCount);
  return defaultVideosCount;
}

// -- settings --

int PlayerInventory::GetSoundsPrefs() { return Store().GetInt(SOUND_KEY, 1); }
void PlayerInventory::SetSoundPrefs(int _value) { Store().SetInt(SOUND_KEY, _value); }
int PlayerInventory::GetMusicPrefs() { return Store().GetInt(MUSIC_KEY, 1); }
void PlayerInventory::SetMusicPrefs(int _value) { Store().SetInt(MUSIC_KEY, _value); }
int PlayerInventory::GetLanguageSelected() { return Store().GetInt(LANG_KEY, 0); }
void PlayerInventory::SetLanguage(int _value) { Store().SetInt(LANG_KEY, _value); }
// GetLanguageSelected gives 0 both for a stored 0 and for no choice yet, so this tests the key
// itself. LanguageManager relies on it to decide whether to open the pop-up.
bool PlayerInventory::IsLanguageSelected() { return Store().HasKey(LANG_KEY); }
int PlayerInventory::GetLastSelectedCar() { return Store().GetInt(LAST_WEAPON_KEY, 0); }
void PlayerInventory::SetLastSelectedCar(int _value) { Store().SetInt(LAST_WEAPON_KEY, _value); }
int PlayerInventory::GetHDMode() { return Store().GetInt(HDMode, 0); }
void PlayerInventory::SetHDMode(int _value) { Store().SetInt(HDMode, _value); }
// On until stored otherwise, unlike the HD mode, which starts at 0.
int PlayerInventory::GetSlowMo() { return Store().GetInt(HD_SLOWMO, 1); }
void PlayerInventory::SetSlowMo(int _value) { Store().SetInt(HD_SLOWMO, _value); }
void PlayerInventory::ShareRewardClaimed() { Store().SetInt(SHARE_CLAIMED_KEY, 1); }
bool PlayerInventory::IsShareClaimed() { return Store().GetInt(SHARE_CLAIMED_KEY, 0) == 1; }
void PlayerInventory::SetRateDone() { Store().SetInt(RATE_US, 1); }
bool PlayerInventory::IsRateDisplayed() { return Store().GetInt(RATE_US, 0) != 0; }

void PlayerInventory::SetIncPromoCount(int _value) {
  // Adds _value to the stored count and does not replace it.
  Store().SetInt(PROMO_COUNT, SaturatingAdd(Store().GetInt(PROMO_COUNT, 0), _value));
}
int PlayerInventory::GetIncPromoCount() { return Store().GetInt(PROMO_COUNT, 0); }

// -- per-car looks and tuning --

void PlayerInventory::SetColor(const Color& color, const std::string& carName) {
  // Six digits hold no alpha, so a see-through colour reads back opaque.
  Store().SetString(carName + HD_COLOR, ColorToHex(Color32::From(color)));
}

Color PlayerInventory::GetColor(const std::string& carName) {
  // A car never painted has no stored colour. White is the neutral answer: as a tint it leaves
  // the model's own paint as it is. Callers that care ask IsColorApplied first.
  if (!IsColorApplied(carName)) return Color::white();
  return HexToColor(Store().GetString(carName + HD_COLOR, ""));
}

bool PlayerInventory::IsColorApplied(const std::string& carName) {
  return Store().HasKey(carName + HD_COLOR);
}

// Maps a tuning value to its key suffix. The pointer refers to the key itself, so callers have
// nothing to free, and null tells them there is nothing to read or write.
const std::string* PlayerInventory::SettingKey(CarSettings s) const {
  switch (s) {
    case CarSettings::Suspension:
      return &HD_CAR_SETTING_SUSPENSION;
    case CarSettings::Camber:
      return &HD_CAR_SETTING_CAMBER;
    default:
      return nullptr;  // none, and anything that is not a tuning value
  }
}

void PlayerInventory::SetCarSettings(CarSettings _settings, const std::string& _carName,
                                     float _value) {
  // A setting without a key is ignored and nothing is stored.
  if (const std::string* k = SettingKey(_settings)) Store().SetFloat(_carName + *k, _value);
}

float PlayerInventory::GetCarSettings(CarSettings _settings, const std::string& _carName) {
  const std::string* k = SettingKey(_settings);
  // 0 means nothing is stored for this car, -1 that the setting has no key. Either could also be a
  // stored value, so HasCarSettings is the sure test.
  return k ? Store().GetFloat(_carName + *k, 0.0f) : -1.0f;
}

bool PlayerInventory::HasCarSettings(CarSettings _settings, const std::string& _carName) {
  const std::string* k = SettingKey(_settings);
  return k && Store().HasKey(_carName + *k);
}

void PlayerInventory::SetCarRims(const std::string& carName, int rimIndex) {
  Store().SetInt(carName + HD_RIMS, rimIndex);
}
int PlayerInventory::GetCarRims(const std::string& carName) {
  // A car whose rims were never stored answers 0, the same as one stored with index 0.
  return Store().GetInt(carName + HD_RIMS, 0);
}

void PlayerInventory::SetColorMaterial(const std::string& _carName, int _index) {
  Store().SetInt(_carName + HD_COLOR_MATERIAL, _index);
}
int PlayerInventory::GetColorMaterial(const std::string& _carName) {
  return Store().GetInt(_carName + HD_COLOR_MATERIAL, 0);
}
bool PlayerInventory::IsMaterialSaved(const std::string& _carName) {
  // Tells a saved index 0 from no saved material, which GetColorMaterial answers alike.
  return Store().HasKey(_carName + HD_COLOR_MATERIAL);
}

// -- colour text --

std::string PlayerInventory::ColorToHex(const Color32& color) {
  // Zero padding keeps every channel two digits wide, as the fixed windows in HexToColor need:
  // 255, 128, 0 becomes FF8000.
  return fmt::format("{:02X}{:02X}{:02X}", color.r, color.g, color.b);
}

Color PlayerInventory::HexToColor(const std::string& hex) {
  int rgb[3];
  for (int i = 0; i < 3; ++i) {
    // The windows start at 0, 2 and 4, so FF8000 splits into FF, 80 and 00; text after the sixth
    // character is not looked at.
    const size_t at = static_cast<size_t>(i) * 2;
    // The length is tested first because substr throws when its start lies past the end. Five
    // characters fail at the third window, which needs six, and a leading # fails at the first.
    if (hex.size() < at + 2 || !ParseHexPair(std::string_view(hex).substr(at, 2), rgb[i])) {
      // Short or non-hex text (a damaged or hand-edited value): white, the same neutral paint a
      // car without a stored colour gets, rather than a failure in the middle of the garage.
      Debug::LogError(
          fmt::format("HexToColor: \"{}\" is not a six-digit colour; using white", hex));
      return Color::white();
    }
  }
  // Dividing by 255 maps a byte onto 0 to 1: 255, 128, 0 gives 1, about 0.502 and 0, with alpha
  // fixed at 1.
  return Color(rgb[0] / 255.0f, rgb[1] / 255.0f, rgb[2] / 255.0f, 1.0f);
}

}  // namespace tv
