/*
 * Handles the pause panel's buttons. Resume and home go through MiniGameController and restore the
 * listener's volume. The sound and music switches flip a preference in PlayerInventory and then
 * apply it to the audio, while the control scheme is stored under "cnt", which chkcntrl reads back
 * to light the matching button.
 */
#include "game/gameplay/pausemenu.h"
#include "engine/core/GameObject.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/time/Time.h"
#include "game/gameplay/AutoAdWithSpin.h"
#include "game/gameplay/MiniGameController.h"
#include "game/gameplay/MusicPlayers.h"
#include "game/monetisation/AdManager.h"
#include "game/profile/PlayerInventory.h"
#include "platform/vehicle/VehicleSettings.h"

namespace tv {

void pausemenu::Reflect(Reflector<pausemenu>& r) {
  TV_FIELD(r, Btn_cnt);
  TV_OP(r, ResumeButton);
  TV_OP(r, HomeButton);
  TV_OP(r, MusicButtonToggle);
  TV_OP(r, SoundsButtonToggle);
  TV_OP(r, ToggleSounds);
  TV_OP(r, ToggleMusic);
  TV_OP(r, SetContolles);
  TV_OP(r, chkcntrl);
}

// The highlights are refreshed at each opening, since "cnt" may have changed while the panel was
// hidden.
void pausemenu::OnEnable() { chkcntrl(); }

void pausemenu::ResumeButton() {
  if (MiniGameController::Instance) MiniGameController::Instance->RemovePauseMenu();
  Time::timeScale = 1.0f;
  if (AutoAdWithSpin::instance) AutoAdWithSpin::instance->SpinTimerIsRuning = true;
  AudioListener::SetVolume(1.0f);
}

void pausemenu::HomeButton() {
  if (MiniGameController::Instance) MiniGameController::Instance->ReturnToMainMenu();
  AudioListener::SetVolume(1.0f);
  if (MiniGameController::Instance && MiniGameController::Instance->AdsHandler)
    MiniGameController::Instance->AdsHandler->hidingMRECBanner();
}

void pausemenu::MusicButtonToggle() {
  PlayerInventory* profile = PlayerInventory::Instance.get();
  if (!profile) return;
  const int was = profile->GetMusicPrefs();
  // Only 0 and 1 are flipped; another stored value leaves both the preference and the music alone.
  // From 1 the preference becomes 0 and the source is muted.
  if (was != 0 && was != 1) return;
  profile->SetMusicPrefs(was == 1 ? 0 : 1);
  ToggleMusic(was == 1);
}

void pausemenu::SoundsButtonToggle() {
  PlayerInventory* profile = PlayerInventory::Instance.get();
  if (!profile) return;
  const int was = profile->GetSoundsPrefs();
  if (was != 0 && was != 1) return;
  profile->SetSoundPrefs(was == 1 ? 0 : 1);
  ToggleSounds(was == 1);
}

// The argument means silence: true pauses the listener, which is why the switch passes true when
// sound was on.
void pausemenu::ToggleSounds(bool _setSounds) { AudioListener::SetPause(_setSounds); }

void pausemenu::ToggleMusic(bool _setMusic) {
  if (MusicPlayers::instance && MusicPlayers::instance->source)
    MusicPlayers::instance->source->mute = _setMusic;
}

void pausemenu::SetContolles(int ID) {
  static const MobileController kSchemes[] = {
      MobileController::TouchScreen, MobileController::SteeringWheel, MobileController::Gyro};
  // The ID indexes kSchemes, so 1 selects the steering wheel. An ID outside 0 to 2 changes
  // nothing, and the highlights are simply redrawn from the stored choice.
  if (ID >= 0 && ID <= 2) {
    VehicleSettings::Get().mobileController = kSchemes[ID];
    PlayerPrefs::SetInt("cnt", ID);
  }
  chkcntrl();
}

void pausemenu::chkcntrl() {
  const int cnt = PlayerPrefs::GetInt("cnt", 0);
  if (cnt < 0 || cnt > 2) return;
  // Stops at the shorter of the button list and the three schemes, so a partly filled list works.
  for (size_t i = 0; i < Btn_cnt.size() && i < 3; ++i)
    if (Btn_cnt[i]) Btn_cnt[i]->SetActive(static_cast<int>(i) == cnt);
}

}  // namespace tv
