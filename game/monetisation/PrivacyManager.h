#pragma once
#include <string>

#include "engine/core/Component.h"

namespace tv {

class GameObject;

// The privacy screen: the first start holds the game on the privacy panel until it is accepted;
// later starts go straight on to the scene at build index 1.
class PrivacyManager : public MonoBehaviour {
  TV_CLASS(PrivacyManager, MonoBehaviour)
 public:
  static void Reflect(Reflector<PrivacyManager>& r);

  Ref<GameObject> PrivacyPanel;
  std::string PolicyUrl;  // the maker's privacy-policy page, a setting of the build

  void Start() override;
  void AcceptBtn();
  void PrivacyPolicyBtn();
  void TermsConditionsBtn();
};

}  // namespace tv
