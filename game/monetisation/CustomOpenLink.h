#pragma once
#include <string>

#include "engine/core/Component.h"

namespace tv {

// A link button: opens its page and marks the cross-promotion as answered, so the promotion
// pop-up does not come back.
class CustomOpenLink : public MonoBehaviour {
  TV_CLASS(CustomOpenLink, MonoBehaviour)
 public:
  static void Reflect(Reflector<CustomOpenLink>& r);

  std::string AndroidLink;
  std::string iOSLink;  // the other phone platform's page; this game never opens it

  void ButtonPress();
};

}  // namespace tv
