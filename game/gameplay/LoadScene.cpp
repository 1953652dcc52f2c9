/*
 * Loads a scene in the background behind a fill bar. Begin starts the operation and backs out on
 * an unknown name; the Load coroutine then polls progress once a frame. SceneName must be set
 * before Begin runs, as it is read there.
 */
#include "game/gameplay/LoadScene.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Statics.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"

namespace tv {

std::string LoadScene::SceneName;

void LoadScene::SetSceneName(const std::string& name) {
  RegisterStaticReset("LoadScene::SceneName", [] { SceneName.clear(); });
  SceneName = name;
}

void LoadScene::Reflect(Reflector<LoadScene>& r) {
  r.Property(
      "SceneName", [](LoadScene*) { return SceneName; },
      [](LoadScene*, std::string name) { SetSceneName(name); });
  TV_FIELD(r, loadingslider);
  TV_OP(r, LoadAd);
  TV_OP(r, ContinueLoadScene);
}

void LoadScene::Start() {
  started_ = true;
  Begin();
}

// A canvas closed after a failed move starts over when it is shown again.
void LoadScene::OnEnable() {
  // Until Start has run, enabling does nothing, so the first showing does not begin two loads.
  if (started_) Begin();
}

void LoadScene::Begin() {
  asyncLoad = SceneManager::LoadSceneAsync(SceneName);  // an unknown name logs its own error
  if (asyncLoad->buildIndex < 0) {
    if (loadingslider) loadingslider->SetFillAmount(0);
    gameObject->SetActive(false);
    return;
  }
  // Held back before the coroutine starts; Load or LoadAd releases it.
  asyncLoad->allowSceneActivation = false;
  StartCoroutine(Load());
}

Routine LoadScene::Load() {
  while (!asyncLoad->isDone) {
    const float p = asyncLoad->progress;
    // Progress of 0.9 counts as a full bar, so 0.45 fills half of it. Activation is released at
    // that same point.
    if (loadingslider) loadingslider->SetFillAmount(std::clamp(p / 0.9f, 0.0f, 1.0f));
    if (p >= 0.9f) asyncLoad->allowSceneActivation = true;
    co_await NextFrame{};
  }
}

void LoadScene::LoadAd() {
  Time::timeScale = 1.0f;
  if (asyncLoad) asyncLoad->allowSceneActivation = true;
}

}  // namespace tv
