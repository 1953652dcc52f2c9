#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Statics.h"

namespace tv {

class GameObject;

// A scene's English text objects, for the language manager or a button to switch: the listed ones
// and every English overlay of the loaded scenes.
class LanguageRepresnter : public MonoBehaviour {
  TV_CLASS(LanguageRepresnter, MonoBehaviour)
 public:
  static void Reflect(Reflector<LanguageRepresnter>& r);
  static inline Ref<LanguageRepresnter> instance;

  std::vector<Ref<GameObject>> EnglishTexts;

  void Awake() override;
  void Start() override;
  void UpdateLanguage();
};

}  // namespace tv
