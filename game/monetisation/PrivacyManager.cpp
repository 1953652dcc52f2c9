#include "game/monetisation/PrivacyManager.h"

#include "engine/core/GameObject.h"
#include "engine/io/Application.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/scene/SceneManager.h"

namespace tv {

void PrivacyManager::Reflect(Reflector<PrivacyManager>& r) {
  TV_FIELD(r, PrivacyPanel);
  TV_FIELD(r, PolicyUrl);
  TV_OP(r, AcceptBtn);
  TV_OP(r, PrivacyPolicyBtn);
  TV_OP(r, TermsConditionsBtn);
}

// Only the key's presence counts, whatever value it holds.
void PrivacyManager::Start() {
  if (PlayerPrefs::HasKey("PrivacyPolicy")) {
    SceneManager::LoadScene(1);
    return;
  }
  if (PrivacyPanel) PrivacyPanel->SetActive(true);
}

void PrivacyManager::AcceptBtn() {
  PlayerPrefs::SetInt("PrivacyPolicy", 1);
  SceneManager::LoadScene(1);
}

void PrivacyManager::PrivacyPolicyBtn() { Application::OpenURL(PolicyUrl); }

// No terms page is set: the opener gets an empty address and refuses it.
void PrivacyManager::TermsConditionsBtn() { Application::OpenURL(""); }

}  // namespace tv
