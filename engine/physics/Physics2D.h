#pragma once
#include <map>
#include <utility>
#include <vector>

#include "engine/core/World.h"
#include "engine/math/MathTypes.h"
#include "engine/physics/LayerMask.h"

namespace tv {

class Collider2D;

// The 2D overlap service: point queries and the per-step contact events of Collider2D shapes.
class Physics2D : public WorldService {
 public:
  static Physics2D& Get() { return World::Current().Service<Physics2D>(); }

  // The first enabled collider (in the order they were enabled) holding the point.
  static Collider2D* OverlapPoint(const Vector2& p,
                                  int layerMask = LayerMask::kDefaultRaycastLayers);
  static std::vector<Collider2D*> OverlapPointAll(const Vector2& p,
                                                  int layerMask = LayerMask::kDefaultRaycastLayers);

  void Add(Collider2D* c);
  void Remove(Collider2D* c);
  static constexpr FramePhase kPhase = FramePhase::FixedStep;
  static constexpr int kOrder = 10;
  void Run(FramePhase) override { FixedStep(); }
  void FixedStep();

 private:
  struct PairState {
    Ref<Collider2D> a, b;
    bool trigger;
  };
  void Deliver(Collider2D* self, Collider2D* other, bool trigger, bool enter);
  std::vector<Collider2D*> colliders_;
  std::map<std::pair<uint64_t, uint64_t>, PairState> touching_;
  uint64_t seq_ = 0;
};

}  // namespace tv
