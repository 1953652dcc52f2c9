#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace tv {

class GameObject;
class Text;

// The English text object laid over an Arabic one. While it shows, the Arabic text under it does
// not draw; it takes that text's look, so a screen only gives the English words.
class EnglishOverlay : public MonoBehaviour {
  TV_CLASS(EnglishOverlay, MonoBehaviour)
 public:
  static void Reflect(Reflector<EnglishOverlay>& r);

  // The covered text; the parent's text when not set.
  Ref<Text> ArabicText;
  bool copyLook = true;

  void OnEnable() override;
  void OnDisable() override;

  // Appends every object of the loaded scenes that carries an overlay, shown or not, and is not
  // listed yet: a scene lists its English objects without naming each one.
  static void Collect(std::vector<Ref<GameObject>>& list);

  // For a text that code fills: the Arabic words go into it, the English ones into its English
  // object. A text without one was laid out in English alone and gets the English words.
  static void Write(Text* text, const std::string& arabic, const std::string& english);

 private:
  Text* Covered();
};

}  // namespace tv
