#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/ui/Text.h"

namespace tv::test {

// What the QA player's tests poke at: fields of every kind, references, operations that reach
// the platform stand-ins, and counters of what happened to it.
class QaProbe : public MonoBehaviour {
  TV_CLASS(QaProbe, MonoBehaviour)
 public:
  static void Reflect(Reflector<QaProbe>& r);

  int count = 0;
  float speed = 0.5f;
  bool flag = false;
  std::string label = "probe";
  Color tint = Color(1, 0, 0, 1);
  Ref<GameObject> panel;
  Ref<Text> caption;
  int updates = 0;
  std::string adResult = "none";
  bool paused = false;

  void Update() override { ++updates; }
  void OnApplicationPause(bool p) override { paused = p; }
  void OnApplicationQuit() override;

  void Bump() { ++count; }
  void DropSelf() { Destroy(this); }
  void Add(int n) { count += n; }
  void Emit(std::string name);
  void Shout();
  void AskRewarded();
  void AskInterstitial();
  // One load of a unit id as the networks answer it now: adResult "filled" or "no fill".
  void LoadUnit(std::string unit);
  // Logs "paid" with the network name and revenue the networks report now.
  void ReportImpression();
  void Hide(GameObject* go);
  void SaveJson();
  void SpawnLatecomer() { Invoke("MakeLatecomer", 0.2f); }
  void MakeLatecomer();
};

// A class no scene builds: its first object appears only 0.2 s after SpawnLatecomer.
class QaLatecomer : public MonoBehaviour {
  TV_CLASS(QaLatecomer, MonoBehaviour)
 public:
  static void Reflect(Reflector<QaLatecomer>&) {}
};

// The build list: "Boot" (empty), "Lab" (a canvas of buttons, probes, a text), "Other" (one
// object "Marker") and "Track" (the test car on a flat ground).
void InstallQaLab();

}  // namespace tv::test
