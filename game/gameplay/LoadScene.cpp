#include "game/gameplay/LoadScene.h"

#include <algorithm>

#include "engine/core/Statics.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"

namespace tv {

void LoadScene::Reflect(Reflector<LoadScene>& r) {
  TV_FIELD(r, loadingslider);
  TV_OP(r, LoadAd);
  TV_OP(r, ContinueLoadScene);
  // The class-wide target, readable and settable by name (QA scripts, scene bindings).
  r.Property(
      "SceneName", [](LoadScene*) { return SceneName; },
      [](LoadScene*, std::string s) { SceneName = std::move(s); });
  RegisterStaticReset("LoadScene::SceneName", [] { SceneName.clear(); });
}

void LoadScene::Start() { StartCoroutine(LoadAsync()); }

Routine LoadScene::LoadAsync() {
  // An unknown name is logged by the scene manager and the operation comes back finished.
  asyncLoad = SceneManager::LoadSceneAsync(SceneName);
  asyncLoad->allowSceneActivation = false;
  while (!asyncLoad->isDone) {
    const float p = asyncLoad->progress;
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
