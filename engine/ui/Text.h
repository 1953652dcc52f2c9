/*
 * Holds a label's content and layout settings as plain data; TextMesh uses the same TextAnchor.
 */
#pragma once
#include <string>

#include "engine/ui/Graphic.h"

namespace tv {

// Numbered row by row from the top, as row * 3 + column: MiddleRight is 1 * 3 + 2 = 5.
enum class TextAnchor {
  UpperLeft = 0,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};
enum class FontStyle { Normal = 0, Bold, Italic, BoldAndItalic };

// A UI text label.
class Text : public Graphic {
  TV_CLASS(Text, Graphic)
 public:
  static void Reflect(Reflector<Text>& r);

  std::string text;
  std::string font = "default";
  int fontSize = 14;
  FontStyle fontStyle = FontStyle::Normal;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool supportRichText = true;
  bool resizeTextForBestFit = false;
  float lineSpacing = 1.0f;
};

}  // namespace tv
