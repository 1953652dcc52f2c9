/*
 * Pairs an English text with the Arabic one beneath it. Enabling the overlay copies the look and
 * turns the Arabic component off, and disabling turns it on again; Covered finds the partner for
 * both.
 */
#include "game/presentation/EnglishOverlay.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"

namespace tv {

void EnglishOverlay::Reflect(Reflector<EnglishOverlay>& r) {
  TV_FIELD(r, ArabicText);
  TV_FIELD(r, copyLook);
}

Text* EnglishOverlay::Covered() {
  // Looked up until found and then kept; null comes back when the parent has no text.
  if (!ArabicText)
    if (GameObject* parent = gameObject->parentObject()) ArabicText = parent->GetComponent<Text>();
  return ArabicText.get();
}

void EnglishOverlay::OnEnable() {
  Text* ar = Covered();
  if (!ar) return;
  if (Text* en = gameObject->GetComponent<Text>(); en && copyLook) {
    en->font = ar->font;
    en->fontSize = ar->fontSize;
    en->fontStyle = ar->fontStyle;
    en->alignment = ar->alignment;
    en->color = ar->color;
    en->resizeTextForBestFit = ar->resizeTextForBestFit;
    en->lineSpacing = ar->lineSpacing;
    en->raycastTarget = ar->raycastTarget;
  }
  // Only the component goes off, not its object: an overlay that is a child of that object would
  // vanish with it.
  ar->SetEnabled(false);
}

void EnglishOverlay::OnDisable() {
  if (Text* ar = Covered()) ar->SetEnabled(true);
}

void EnglishOverlay::Collect(std::vector<Ref<GameObject>>& list) {
  World::Current().ForEachObject(true, [&](GameObject* go) {
    if (go->GetComponent<EnglishOverlay>() &&
        std::find(list.begin(), list.end(), Ref<GameObject>(go)) == list.end())
      list.emplace_back(go);
    return true;
  });
}

void EnglishOverlay::Write(Text* text, const std::string& arabic, const std::string& english) {
  if (!text) return;
  for (const auto& child : text->gameObject->children()) {
    auto* overlay = child->GetComponent<EnglishOverlay>();
    // An unset ArabicText still matches, because it would resolve to this parent's text; an
    // overlay bound to another text is passed over.
    if (!overlay || (overlay->ArabicText && overlay->ArabicText.get() != text)) continue;
    text->text = arabic;
    if (Text* en = child->GetComponent<Text>()) en->text = english;
    return;
  }
  text->text = english;
}

}  // namespace tv
