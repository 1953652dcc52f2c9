#pragma once
#include "engine/core/Component.h"

namespace tv {

class Text;

// A fail panel's figures: the top speed preference and the drift total.
class FailScoreUpdate : public MonoBehaviour {
  TV_CLASS(FailScoreUpdate, MonoBehaviour)
 public:
  static void Reflect(Reflector<FailScoreUpdate>& r);
  Ref<Text> TopSpeed;
  Ref<Text> TOTALDirft;
  void OnEnable() override;
};

}  // namespace tv
