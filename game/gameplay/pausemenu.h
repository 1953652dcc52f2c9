#pragma once
#include <vector>

#include "engine/core/Component.h"

namespace tv {

// The pause panel: resume, home, the sound and music switches and the touch control scheme.
class pausemenu : public MonoBehaviour {
  TV_CLASS(pausemenu, MonoBehaviour)
 public:
  static void Reflect(Reflector<pausemenu>& r);

  std::vector<Ref<GameObject>> Btn_cnt;  // highlights: touch buttons, steering wheel, tilt

  void OnEnable() override;

  void ResumeButton();
  void HomeButton();
  void MusicButtonToggle();
  void SoundsButtonToggle();
  void ToggleSounds(bool _setSounds);
  void ToggleMusic(bool _setMusic);
  void SetContolles(int ID);
  void chkcntrl();
};

}  // namespace tv
