/*
 * Empties a text on Awake and types it back from a saved copy, while a second coroutine reveals
 * the button on its own timer.
 */
#include "game/presentation/TextTypeWritingEffect.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

namespace tv {

void TextTypeWritingEffect::Reflect(Reflector<TextTypeWritingEffect>& r) {
  TV_FIELD(r, txt);
  TV_FIELD(r, story);
  TV_FIELD(r, Ok);
  TV_OP(r, PlayText);
  TV_OP(r, ActiveOkBtn);
}

void TextTypeWritingEffect::Awake() {
  if (!txt) txt = GetComponent<Text>();
  if (!txt) return;
  // Saved before the clear, because PlayText types from story.
  story = txt->text;
  txt->text.clear();
  StartCoroutine("PlayText");
  StartCoroutine("ActiveOkBtn");
}

Routine TextTypeWritingEffect::PlayText() {
  for (char c : std::string(story)) {
    if (txt) txt->text += c;
    co_await WaitForSeconds{0.1f};
  }
}

Routine TextTypeWritingEffect::ActiveOkBtn() {
  // Does not wait for the typing: 50 characters take about 5 s.
  co_await WaitForSeconds{3.0f};
  if (Ok) Ok->SetActive(true);
}

}  // namespace tv
