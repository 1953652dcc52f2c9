/*
 * Seeds preferences on a first launch, then shows the loading screen and lets the Wait coroutine
 * fill a bar until it requests the garage scene.
 */
#include "game/gameplay/GoToMainMenu.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "game/gameplay/LoadScene.h"

namespace tv {

void GoToMainMenu::Reflect(Reflector<GoToMainMenu>& r) {
  TV_FIELD(r, LoadingScreen);
  TV_FIELD(r, FillImage);
  TV_FIELD(r, waitTime);
  TV_FIELD(r, elapsedTime);
  TV_OP(r, LoadMainMEnu);
}

void GoToMainMenu::Start() {
  // OnceOne marks the defaults as written, so later launches keep whatever values the other two
  // keys have by then.
  if (!PlayerPrefs::HasKey("OnceOne")) {
    PlayerPrefs::SetInt("SpinAvail", 1);
    PlayerPrefs::SetInt("RadomValue", 2);
    PlayerPrefs::SetInt("OnceOne", 1);
  }
  LoadMainMEnu();
}

void GoToMainMenu::LoadMainMEnu() {
  if (LoadingScreen) LoadingScreen->SetActive(true);
  LoadScene::SetSceneName("Garage");
  StartCoroutine(Wait());
}

Routine GoToMainMenu::Wait() {
  for (;;) {
    // With waitTime 5, an elapsedTime of 2 fills 0.4 of the bar. A waitTime of 0 skips this
    // branch, so it is never a divisor.
    if (elapsedTime < waitTime) {
      elapsedTime += Time::deltaTime;
      if (FillImage) FillImage->SetFillAmount(std::clamp(elapsedTime / waitTime, 0.0f, 1.0f));
      co_await NextFrame{};
    } else {
      SceneManager::LoadSceneAsync("Garage");
      co_return;
    }
  }
}

}  // namespace tv
