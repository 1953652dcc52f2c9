#include "game/presentation/LanguageRepresnter.h"

#include "engine/core/GameObject.h"
#include "game/presentation/EnglishOverlay.h"
#include "game/profile/PlayerInventory.h"

namespace tv {

void LanguageRepresnter::Reflect(Reflector<LanguageRepresnter>& r) {
  TV_FIELD(r, EnglishTexts);
  TV_OP(r, UpdateLanguage);
}

void LanguageRepresnter::Awake() {
  LanguageRepresnter* first = instance.get();
  if (ClaimInstance(instance, this)) {
    EnglishOverlay::Collect(EnglishTexts);
  } else if (first) {
    // A scene added to one with a representer (the menu over the start-up scene): its English
    // objects join the first list, in the stored language.
    first->EnglishTexts.insert(first->EnglishTexts.end(), EnglishTexts.begin(), EnglishTexts.end());
    EnglishOverlay::Collect(first->EnglishTexts);
    first->UpdateLanguage();
  }
}

// The scene opens in the stored language: its English objects are laid out hidden or shown as
// they were placed, whatever the choice was.
void LanguageRepresnter::Start() { UpdateLanguage(); }

void LanguageRepresnter::UpdateLanguage() {
  PlayerInventory* p = PlayerInventory::Instance.get();
  const bool english = p && p->GetLanguageSelected() != 0;
  for (const auto& t : EnglishTexts)
    if (t) t->SetActive(english);
}

}  // namespace tv
