#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Statics.h"

namespace tv {

class AdManager;
class Text;

// On the walking character: adopts a pet met in the world (the take button) or chosen on the
// phone (for a rewarded video), and shows the adopted pet's name for a few seconds.
class CharStats : public MonoBehaviour {
  TV_CLASS(CharStats, MonoBehaviour)
 public:
  static void Reflect(Reflector<CharStats>& r);
  static inline Ref<CharStats> instance;

  Ref<GameObject> ChangePetBtn;
  Ref<GameObject> PetName;
  Ref<Text> _Name;
  Ref<GameObject> pHONE;
  std::vector<Ref<GameObject>> Pets;      // the companions; one is active
  std::vector<Ref<GameObject>> DemoPets;  // the same pets standing in the world
  std::vector<Ref<GameObject>> Pets_btn;  // marks of the phone's pet list
  std::vector<std::string> PetsNames;
  int petid = 0;
  int L = 0;
  Ref<AdManager> handler;

  void Start() override;
  void OnTriggerEnter(Collider* other) override;
  void OnTriggerExit(Collider* other) override;

  void ChangePet();
  void pETGRANT();
  void PetNameById();
  void ChangePetMobile(int k);
  void bTNcLICK();
  void PetNAME();
  void PetNAMEoFF();
  void sHOWaD();

 private:
  std::string NameOf(int index) const;
};

}  // namespace tv
