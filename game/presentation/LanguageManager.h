#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Statics.h"
#include "engine/ui/UIEvent.h"

namespace tv {

class GameObject;

// The menu's language choice. Every screen is laid out in Arabic; each English text is an object
// over its Arabic one, shown for English and hidden for Arabic. On the first menu visit the
// pop-up asks before the menu shows; later the settings buttons switch. The index lives in the
// profile (0 Arabic, also when never chosen; anything else English).
class LanguageManager : public MonoBehaviour {
  TV_CLASS(LanguageManager, MonoBehaviour)
 public:
  static void Reflect(Reflector<LanguageManager>& r);
  static inline Ref<LanguageManager> instance;

  std::vector<Ref<GameObject>> EnglishTexts;
  Ref<GameObject> LanguagePopup;
  Ref<GameObject> SettingsArabicButton;
  Ref<GameObject> SettingsEnglishButton;
  Ref<GameObject> MainMenuObject;
  bool firstSelection = false;
  // Raised after a choice; the garage binds its text refresh (CheckOrText) here.
  UIEvent LanguageChanged;

  void Awake() override;
  void Start() override;
  void PickLanguageButton(int _langIndex);
  void AppendFromLanguageRepresenter();
  void UpdateLanguage();
};

}  // namespace tv
