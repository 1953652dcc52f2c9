/*
 * Polls the scene controller every frame and matches the targets to its isTPSChar flag, calling
 * SetActive only on those whose state differs.
 */
#include "game/gameplay/HiddenOnFoot.h"

#include "engine/core/GameObject.h"
#include "game/gameplay/ScenesController.h"

namespace tv {

void HiddenOnFoot::Reflect(Reflector<HiddenOnFoot>& r) { TV_FIELD(r, targets); }

void HiddenOnFoot::Update() {
  ScenesController* sc = ScenesController::Instance.get();
  if (!sc) return;
  const bool driving = !sc->isTPSChar;
  for (const auto& t : targets)
    if (GameObject* go = t.get(); go && go->activeSelf() != driving) go->SetActive(driving);
}

}  // namespace tv
