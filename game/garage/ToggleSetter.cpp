#include "game/garage/ToggleSetter.h"

#include "engine/io/Debug.h"
#include "engine/ui/Toggle.h"
#include "game/garage/UIManager.h"
#include "game/profile/PlayerInventory.h"

namespace tv {

void ToggleSetter::Reflect(Reflector<ToggleSetter>& r) { TV_OP(r, SetToggle); }

void ToggleSetter::Start() { Invoke("SetToggle", 0.4f); }

void ToggleSetter::SetToggle() {
  Debug::Log("ToggleSetter");
  if (!UIManager::Instance || !UIManager::Instance->PostProcessingToggle ||
      !PlayerInventory::Instance)
    return;
  // Any other stored value leaves the toggle alone. Without notifying: lining the toggle up must
  // not flip the effect or store the switch again.
  const int hd = PlayerInventory::Instance->GetHDMode();
  if (hd == 1) UIManager::Instance->PostProcessingToggle->SetIsOnWithoutNotify(true);
  if (hd == 0) UIManager::Instance->PostProcessingToggle->SetIsOnWithoutNotify(false);
}

}  // namespace tv
