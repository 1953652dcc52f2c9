/*
 * Builds the small scenes that the script player and runner tests work on, and implements the
 * probe component their scripts read, change and call by name. InstallQaLab hands SceneManager a
 * list of builder functions, and BuildLab wires its buttons to the first probe. Reflect publishes
 * the probe's fields and operations; the operations reach logging, analytics, ads and files, and
 * the ad answers come back through adResult.
 */
#include "tests/app/QaLabScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/io/Application.h"
#include "engine/io/DataFolder.h"
#include "engine/io/Debug.h"
#include "engine/io/Json.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/DateTime.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "platform/ads/AdSimulator.h"
#include "platform/analytics/Analytics.h"
#include "platform/vehicle/TestCar.h"

namespace tv::test {

void QaProbe::Reflect(Reflector<QaProbe>& r) {
  TV_FIELD(r, count);
  TV_FIELD(r, speed);
  TV_FIELD(r, flag);
  TV_FIELD(r, label);
  TV_FIELD(r, tint);
  TV_FIELD(r, panel);
  TV_FIELD(r, caption);
  TV_FIELD(r, updates);
  TV_FIELD(r, adResult);
  TV_FIELD(r, paused);
  // Registered with a getter only, so scripts can read it but a set is refused. With count at 5 it
  // reads 10.
  r.Property("doubled", [](QaProbe* p) { return p->count * 2; });
  r.Property("reachable", [](QaProbe*) {
    return Application::internetReachability() != NetworkReachability::NotReachable;
  });
  r.Property("now", [](QaProbe*) { return DateTime::Now().ToString(); });
  r.Property("posX", [](QaProbe* p) { return p->transform->position().x; });
  TV_OP(r, Bump);
  TV_OP(r, DropSelf);
  TV_OP(r, Add);
  TV_OP(r, Emit);
  TV_OP(r, Shout);
  TV_OP(r, AskRewarded);
  TV_OP(r, AskInterstitial);
  TV_OP(r, LoadUnit);
  TV_OP(r, ReportImpression);
  TV_OP(r, Hide);
  TV_OP(r, SaveJson);
  TV_OP(r, SpawnLatecomer);
  // SpawnLatecomer passes this name to Invoke as a string, so a rename has to be made there too.
  TV_OP(r, MakeLatecomer);
}

// The restart tests search the log for these exact words to tell that quit reached the scene's
// objects.
void QaProbe::OnApplicationQuit() { Debug::Log("probe heard quit"); }
void QaProbe::Emit(std::string name) { Analytics::LogEvent(name); }
void QaProbe::Shout() { Debug::Log("probe shouts " + label); }
void QaProbe::Hide(GameObject* go) {
  if (go) go->SetActive(false);
}
void QaProbe::SaveJson() {
  Json j;
  // Pairs that begin with a string form an object, so /level/score finds 12, while the plain
  // numbers below form an array whose entry /list/0 is 1.5.
  j["level"] = {{"score", 12}, {"name", "first/one"}};
  j["list"] = {1.5, 2, 3};
  j["done"] = true;
  SaveJsonFile(DataFolder::File("lab.json"), j);
}

void QaProbe::MakeLatecomer() { GameObject::Create("Latecomer")->AddComponent<QaLatecomer>(); }

void QaProbe::AskRewarded() {
  // The answer may come after the probe is gone, so the callback holds a Ref it can test instead
  // of a bare this.
  Ref<QaProbe> self(this);
  AdSimulator::Get().RequestRewarded([self](RewardedOutcome o) {
    if (!self) return;
    // The outcome's number is the index, so the names must keep the order of RewardedOutcome and
    // cover each of its values.
    const char* names[] = {"complete", "close", "fail", "unavailable"};
    self->adResult = names[static_cast<int>(o)];
  });
}

void QaProbe::AskInterstitial() {
  Ref<QaProbe> self(this);
  AdSimulator::Get().ShowInterstitial([self](bool shown) {
    if (self) self->adResult = shown ? "closed" : "none ready";
  });
}

void QaProbe::LoadUnit(std::string unit) {
  // Asking uses up one of the failures set for the unit: with 2 set, two calls give "no fill" and
  // the third "filled".
  adResult = AdSimulator::Get().TakeUnitLoad(unit) ? "filled" : "no fill";
}

void QaProbe::ReportImpression() {
  const auto& s = AdSimulator::Get().settings;
  Analytics::LogEvent("paid", {{"ad_source", s.networkName}, {"value", s.revenue}});
}

namespace {
Button* MakeButton(const std::string& name, Transform* parent, QaProbe* probe) {
  GameObject* go = GameObject::Create(name, parent);
  auto* b = go->AddComponent<Button>();
  b->onClick.AddPersistent(probe, "Bump");
  return b;
}

// The order of creation matters, because scripts number the probes: Probe is QaProbe#1, Spare is
// #2 and Mover is #3. The buttons differ in why a tap is refused: LockedBtn by its own flag,
// InnerBtn by its panel's group, GlassBtn by a group that lets touches through, and HiddenBtn by
// being inactive.
void BuildLab(Scene&) {
  GameObject::Create("EventSystem")->AddComponent<EventSystem>();
  GameObject* probeGo = GameObject::Create("Probe");
  auto* probe = probeGo->AddComponent<QaProbe>();

  GameObject* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<CanvasGroup>();
  MakeButton("PlayBtn", canvas->transform(), probe);
  MakeButton("LockedBtn", canvas->transform(), probe)->interactable = false;
  GameObject* panel = GameObject::Create("Panel", canvas->transform());
  panel->AddComponent<CanvasGroup>()->interactable = false;
  MakeButton("InnerBtn", panel->transform(), probe);
  GameObject* glass = GameObject::Create("Glass", canvas->transform());
  glass->AddComponent<CanvasGroup>()->blocksRaycasts = false;
  MakeButton("GlassBtn", glass->transform(), probe);
  MakeButton("HiddenBtn", canvas->transform(), probe)->gameObject->SetActive(false);
  GameObject* caption = GameObject::Create("Caption", canvas->transform());
  auto* text = caption->AddComponent<Text>();
  text->text = "Hello";
  caption->AddComponent<RectTransform>()->SetAnchoredPosition({12, 34});

  probe->panel = panel;
  probe->caption = text;

  GameObject* spare = GameObject::Create("Spare");
  spare->SetTag("Spare");
  spare->AddComponent<QaProbe>()->count = 7;
  spare->SetActive(false);

  GameObject* spot = GameObject::Create("Spot");
  spot->transform()->SetPosition({12, 0, 3});
  GameObject* mover = GameObject::Create("Mover");
  mover->SetTag("Mover");
  mover->AddComponent<QaProbe>()->label = "mover";
}

void BuildOther(Scene&) { GameObject::Create("Marker"); }

void BuildTrack(Scene&) {
  GameObject* ground = GameObject::Create("Ground");
  // The box is 1 high and centred at -0.5, so its top lies at height 0.
  ground->transform()->SetPosition({0, -0.5f, 0});
  ground->AddComponent<BoxCollider>()->SetSize({2000, 1, 2000});
  BuildTestCar(nullptr);
}
}  // namespace

void InstallQaLab() {
  // Boot stands first because a restart begins at the first entry.
  SceneManager::SetBuildList(
      {{"Boot", [](Scene&) {}}, {"Lab", BuildLab}, {"Other", BuildOther}, {"Track", BuildTrack}});
}

}  // namespace tv::test
