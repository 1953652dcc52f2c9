#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Value.h"
#include "engine/io/Json.h"
#include "engine/math/Color.h"
#include "engine/render/Material.h"

namespace tv {

class CarController;
class Renderer;

// A car's chosen body-kit entries, as its per-car file holds them (member order is file order).
struct CarSaveData {
  int CurrentTyerIndex = 0;
  int CurrentSpolierIndex = 0;
  int CurrentColorIndex = 0;
  int CurrentSmokeIndex = 0;
  int TrailLightIndex = 0;
  int NeoIndex = 0;
  int CurrentRimColor = 0;
  bool selectedSpoiler = false;
  int SpolierColorIndex = 0;
};

// On every customizable car: puts body-kit entries on the car and keeps its per-car file
// ("<CarNumber>CarData.json" in the data folder).
class CarParts : public MonoBehaviour {
  TV_CLASS(CarParts, MonoBehaviour)
 public:
  static void Reflect(Reflector<CarParts>& r);

  bool isDummyCar = false;  // a display car
  Ref<CarController> Car;
  Ref<Transform> FL, FR, RL, RR;  // wheel mounts, each holding one wheel model
  bool HasParent = false;
  std::vector<Ref<Renderer>> CarMat;  // body renderers
  int MatNo = 0;                      // the paint slot on each of them
  int CarNumber = 0;
  int CurrentTyer = 0;
  int CurrentColor = 0;
  int CurrentNeo = 0;
  int CurrentSmoke = 0;
  std::vector<Ref<GameObject>> Spoliers;  // one per spoiler entry
  Ref<GameObject> Neo;                    // the underglow
  std::vector<Material> MatNeo;
  std::vector<Material> Wheelmat;  // rim materials
  CarSaveData SaveData;

  void Awake() override;
  void OnEnable() override;

  void ChangeWheels(const PrefabRef& wheel, bool applyRadius);
  void ChangeColor(Color Color);
  void ChangeSpoiler(int Spoiler);
  void RimColor(Color c);
  void ChangeSmokeColor(Color c);
  void ChangeNeoLight(Color c, Color E);
  void ChangeTrailLigh(Color) {}
  void SetSmokeColor();
  void SetNeoColor();
  void LoadChangeSpoilers(int Spoiler);
  float MaxBoundsExtent(Transform* obj);
  void SaveCustomization(int CurrentNumber, bool SpoilerSlected);
  void LoadSave();
  void test();

  // Registered one-argument forms for bindings and scripts.
  void ChangeWheelsTo(int wheelIndex);
  void SaveChoice(int CurrentNumber) { SaveCustomization(CurrentNumber, false); }

  std::string SaveFileName() const;  // "/3CarData.json"
  // Takes the members of a per-car file that have the right type; the rest keep their values.
  static void ReadSaveData(const Json& file, CarSaveData& s);

 private:
  bool fileBlocked_ = false;  // the file is there but cannot be read: never write over it
};

}  // namespace tv
