#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Statics.h"
#include "engine/math/Color.h"
#include "game/profile/CarSettings.h"

namespace tv {

class ProfileStore;

// The player's lasting record: cash, best score, owned cars, switches, per-car looks and tuning.
// Every value lives in the encrypted profile store; nothing is copied here, so every caller sees
// the same value. One per application, in the first scene, kept across scene loads.
class PlayerInventory : public MonoBehaviour {
  TV_CLASS(PlayerInventory, MonoBehaviour)
 public:
  static void Reflect(Reflector<PlayerInventory>& r);
  static inline Ref<PlayerInventory> Instance;

  // Set in the scene.
  bool DeleteAll = false;                  // wipe the whole profile when created
  int InitialCoins = 0;                    // the cash of a new player
  Color CurrentHUDColor = Color::white();  // last paint picked in the garage; memory only

  // The stored key names. Part of the saved format: changing one loses that part of every profile.
  const std::string SCORE_KEY = "HD_SKENC";
  const std::string COINS_KEY = "HD_CKENC";
  const std::string WEAPONS_KEY = "HD_WKENC";          // + car name
  const std::string WEAPONS_BOUGHT_KEY = "HD_WBKENC";  // + car name
  const std::string MUSIC_KEY = "HD_MUSICENC";
  const std::string SOUND_KEY = "HD_SOUNDENC";
  const std::string LANG_KEY = "HD_LKENC";
  const std::string LAST_WEAPON_KEY = "HD_LWKENC";
  const std::string SHARE_CLAIMED_KEY = "HD_SCK";
  const std::string RATE_US = "HD_RUENC";
  const std::string PROMO_COUNT = "HD_PCENC1";
  const std::string HDMode = "HD_HDENC";
  const std::string HD_SLOWMO = "HD_SM";
  const std::string HD_COLOR = "HD_CC";                    // car name +
  const std::string HD_CAR_SETTING_SUSPENSION = "HD_CSS";  // car name +
  const std::string HD_CAR_SETTING_CAMBER = "HD_CSC";      // car name +
  const std::string HD_RIMS = "HD_RIMS";                   // car name +
  const std::string HD_COLOR_MATERIAL = "HD_CM";           // car name +

  void Awake() override;
  void Start() override;

  // Cash and score.
  int UpdateCash(int _value);
  int GetCash();
  bool CanBuy(int _value);
  void AddFreeCoin();
  void UpdateScore(int _value);
  int GetHeighestScore();

  // Cars. BuyCar takes the catalogue name; the others take the displayed name ("<name>(Clone)").
  void BuyCar(const std::string& _carName);
  void BuyCarwith_coin(const std::string& _carName);
  bool IsCarBought(const std::string& _carName);
  int UpdateCarVideos(const std::string& _carName);
  int GetRemainCarVideos(const std::string& _carName, int defaultVideosCount);

  // Settings.
  int GetSoundsPrefs();
  void SetSoundPrefs(int _value);
  int GetMusicPrefs();
  void SetMusicPrefs(int _value);
  int GetLanguageSelected();
  void SetLanguage(int _value);
  bool IsLanguageSelected();
  int GetLastSelectedCar();
  void SetLastSelectedCar(int _value);
  int GetHDMode();
  void SetHDMode(int _value);
  int GetSlowMo();
  void SetSlowMo(int _value);
  void ShareRewardClaimed();
  bool IsShareClaimed();
  void SetRateDone();
  bool IsRateDisplayed();
  void SetIncPromoCount(int _value);
  int GetIncPromoCount();

  // Per-car looks and tuning, by displayed car name.
  void SetColor(const Color& color, const std::string& carName);
  Color GetColor(const std::string& carName);
  bool IsColorApplied(const std::string& carName);
  void SetCarSettings(CarSettings _settings, const std::string& _carName, float _value);
  float GetCarSettings(CarSettings _settings, const std::string& _carName);
  bool HasCarSettings(CarSettings _settings, const std::string& _carName);
  void SetCarRims(const std::string& carName, int rimIndex);
  int GetCarRims(const std::string& carName);
  void SetColorMaterial(const std::string& _carName, int _index);
  int GetColorMaterial(const std::string& _carName);
  bool IsMaterialSaved(const std::string& _carName);

  // Colour text: six upper-case hex digits, red, green, blue.
  static std::string ColorToHex(const Color32& color);
  static Color HexToColor(const std::string& hex);

 private:
  static ProfileStore& Store();
  const std::string* SettingKey(CarSettings s) const;
};

}  // namespace tv
