#include "game/presentation/LanguageManager.h"

#include "engine/core/GameObject.h"
#include "game/monetisation/CrossPromoManager.h"
#include "game/presentation/EnglishOverlay.h"
#include "game/presentation/LanguageRepresnter.h"
#include "game/profile/PlayerInventory.h"

namespace tv {

void LanguageManager::Reflect(Reflector<LanguageManager>& r) {
  TV_FIELD(r, EnglishTexts);
  TV_FIELD(r, LanguagePopup);
  TV_FIELD(r, SettingsArabicButton);
  TV_FIELD(r, SettingsEnglishButton);
  TV_FIELD(r, MainMenuObject);
  TV_FIELD(r, firstSelection);
  TV_FIELD(r, LanguageChanged);
  TV_OP(r, PickLanguageButton);
  TV_OP(r, AppendFromLanguageRepresenter);
  TV_OP(r, UpdateLanguage);
}

namespace {
void Show(const Ref<GameObject>& go, bool on) {
  if (go) go->SetActive(on);
}
}  // namespace

void LanguageManager::Awake() {
  if (ClaimInstance(instance, this)) EnglishOverlay::Collect(EnglishTexts);
}

void LanguageManager::Start() {
  PlayerInventory* p = PlayerInventory::Instance.get();
  if (p && p->IsLanguageSelected()) {
    // The menu root stays as the menu's own set-up left it: a return from gameplay skips it.
    Show(LanguagePopup, false);
    AppendFromLanguageRepresenter();
  } else {
    Show(MainMenuObject, false);
    Show(LanguagePopup, true);
    firstSelection = true;
  }
}

void LanguageManager::PickLanguageButton(int _langIndex) {
  const bool fromPopup = LanguagePopup && LanguagePopup->activeSelf();
  if (PlayerInventory* p = PlayerInventory::Instance.get()) p->SetLanguage(_langIndex);
  AppendFromLanguageRepresenter();
  Show(LanguagePopup, false);
  // A first launch must not end on an empty screen: the menu root comes back with the pop-up's
  // choice. The settings switch leaves the screens as they are.
  if (fromPopup) Show(MainMenuObject, true);
  LanguageChanged.Invoke();
}

void LanguageManager::AppendFromLanguageRepresenter() {
  if (LanguageRepresnter* rep = LanguageRepresnter::instance.get())
    EnglishTexts.insert(EnglishTexts.end(), rep->EnglishTexts.begin(), rep->EnglishTexts.end());
  UpdateLanguage();
}

void LanguageManager::UpdateLanguage() {
  PlayerInventory* p = PlayerInventory::Instance.get();
  const bool english = p && p->GetLanguageSelected() != 0;
  for (const auto& t : EnglishTexts) Show(t, english);
  Show(SettingsEnglishButton, !english);
  Show(SettingsArabicButton, english);
  if (firstSelection) {
    if (CrossPromoManager* c = CrossPromoManager::Instance.get()) c->CrossPromoCheck();
    firstSelection = false;
  }
}

}  // namespace tv
