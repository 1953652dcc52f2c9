#include "game/driving/nosController.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/render/TrailRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/driving/DriveButton.h"
#include "game/monetisation/AdManager.h"
#include "platform/packages/PostProcessing.h"
#include "platform/vehicle/CarController.h"

namespace tv {

namespace {
int Stock() { return PlayerPrefs::GetInt("nitro"); }

void Trails(const std::vector<Ref<GameObject>>& trials, bool on) {
  for (const auto& t : trials)
    if (GameObject* go = t.get())
      for (TrailRenderer* tr : go->GetComponents<TrailRenderer>()) tr->emitting = on;
}

void PostFx(nosController* n, bool on) {
  if (!n || !n->Cam) return;
  if (PostProcessing* pp = n->Cam->GetComponent<PostProcessing>()) pp->SetEnabled(on);
}
}  // namespace

void nosController::Reflect(Reflector<nosController>& r) {
  TV_FIELD(r, gasBtn);
  TV_FIELD(r, nosBtn);
  TV_FIELD(r, Cam);
  TV_FIELD(r, WindEffect);
  TV_FIELD(r, nos);
  TV_FIELD(r, adbtn);
  TV_FIELD(r, nosvalue);
  TV_FIELD(r, OneShot);
  TV_OP(r, Boost);
  TV_OP(r, nosPressed);
  TV_OP(r, nosReleased);
  TV_OP(r, NitroAdd);
  TV_OP(r, NitroAfterAd);
}

// A fresh install starts with one charge.
void nosController::Start() {
  ClaimInstance(instance, this);
  if (!PlayerPrefs::HasKey("nitro")) PlayerPrefs::SetInt("nitro", 1);
}

void nosController::Update() {
  const int stock = Stock();
  if (nosvalue) nosvalue->text = std::to_string(stock);
  if (nos) nos->interactable = stock > 0;
  if (adbtn) adbtn->SetActive(stock <= 0);
  if (OneShot) {
    if (gasBtn) gasBtn->pressing = true;
    if (nosBtn) {
      nosBtn->pressing = true;
      nosBtn->NosRuning = true;
    }
  }
}

// A burn needs a charge in stock and a reservoir to burn: below the level that ends a burn it
// would end at once and take the charge for nothing. One press starts one burn.
void nosController::Boost() {
  if (Stock() <= 0) return;
  if (CarController* car = CarController::ActivePlayerVehicle(); car && car->NoS < 5.0f) return;
  OneShot = true;
}

void nosController::nosPressed() {
  if (Stock() > 0 && gasBtn) gasBtn->pressing = true;
}

void nosController::nosReleased() {
  if (Stock() <= 0) return;
  if (gasBtn) gasBtn->pressing = false;
  PlayerPrefs::SetInt("nitro", Stock() - 1);
}

void nosController::NitroAdd() {
  AdManager* ads = FindObjectOfType<AdManager>();
  if (!ads) return;
  Ref<nosController> self(this);
  ads->ShowRewardedAd([self] {
    if (nosController* n = self.get()) n->NitroAfterAd();
  });
}

void nosController::NitroAfterAd() {
  if (nos) nos->interactable = true;
  PlayerPrefs::SetInt("nitro", 2);
}

void nosController::NitroGaugeStep(CarController* carController, DriveButton* nitroButton,
                                   Image* FillableNitro,
                                   const std::vector<Ref<GameObject>>& trials) {
  if (carController && FillableNitro) FillableNitro->SetFillAmount(carController->NoS / 100);
  if (!nitroButton || !nitroButton->NosRuning) return;
  // Without a gauge there is nothing to read the reservoir from; the burn waits.
  if (!FillableNitro) return;
  const float fill = FillableNitro->fillAmount();
  nosController* n = instance.get();
  if (fill >= 0.2f) {
    PostFx(n, true);
    if (n && n->WindEffect) n->WindEffect->SetActive(true);
    Trails(trials, true);
  } else if (fill < 0.05f) {
    if (n) {
      n->OneShot = false;
      PostFx(n, false);
      if (n->WindEffect) n->WindEffect->SetActive(false);
      if (n->gasBtn) n->gasBtn->pressing = false;
      if (n->nosBtn) {
        n->nosBtn->NosRuning = false;
        n->nosBtn->pressing = false;
      }
    }
    // The scene gives the gameplay controller the same button as nosBtn; when it did not,
    // the burn still has to end on the button that is running.
    nitroButton->NosRuning = false;
    nitroButton->pressing = false;
    Trails(trials, false);
    PlayerPrefs::SetInt("nitro", Stock() - 1);
  }
}

}  // namespace tv
