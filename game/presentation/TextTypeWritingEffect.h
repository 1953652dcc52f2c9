#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/time/Coroutine.h"

namespace tv {

class GameObject;
class Text;

// Types its text out one character every 0.1 s and shows its button after 3 s.
class TextTypeWritingEffect : public MonoBehaviour {
  TV_CLASS(TextTypeWritingEffect, MonoBehaviour)
 public:
  static void Reflect(Reflector<TextTypeWritingEffect>& r);

  Ref<Text> txt;
  std::string story;
  Ref<GameObject> Ok;

  void Awake() override;
  Routine PlayText();
  Routine ActiveOkBtn();
};

}  // namespace tv
