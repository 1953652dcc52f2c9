#pragma once
// The physics world's state, shared by the physics sources (not for other code).
#include <map>
#include <unordered_map>

#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsWorld.h"

namespace tv {

class PhysicsWorld;

namespace physics_detail {

class LayerDispatcher : public btCollisionDispatcher {
 public:
  LayerDispatcher(btCollisionConfiguration* c, PhysicsWorld::Impl* w)
      : btCollisionDispatcher(c), w_(w) {}
  bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override;

 private:
  PhysicsWorld::Impl* w_;
};

class LayerFilter : public btOverlapFilterCallback {
 public:
  explicit LayerFilter(PhysicsWorld::Impl* w) : w_(w) {}
  bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;

 private:
  PhysicsWorld::Impl* w_;
};

enum class EventKind {
  TriggerEnter,
  TriggerStay,
  TriggerExit,
  CollisionEnter,
  CollisionStay,
  CollisionExit
};

struct Event {
  EventKind kind;
  Ref<Collider> self;
  Ref<Collider> other;
  Collision collision;  // for collision kinds
};

struct PairState {
  Ref<Collider> a, b;  // a registered first
  bool trigger = false;
  uint64_t order = 0;  // when the pair first touched
  int lastStep = -1;
  bool fresh = true;
  // Contacts of this step, receiver a's view (b's is mirrored).
  std::vector<ContactPoint> contacts;
  Vector3 impulse{0, 0, 0};
};

}  // namespace physics_detail

struct PhysicsWorld::Impl {
  Impl();
  ~Impl();

  btDefaultCollisionConfiguration config;
  physics_detail::LayerDispatcher dispatcher;
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world;
  physics_detail::LayerFilter filter;

  std::vector<std::unique_ptr<physics_detail::BodyRecord>> records;
  std::unordered_map<const Rigidbody*, physics_detail::BodyRecord*> bodyOf;
  std::vector<Collider*> colliders;  // registered (active and enabled)
  std::vector<Collider*> pending;    // need their owner worked out
  bool recordsDirty = false;
  uint64_t colliderSeq = 0;
  uint32_t ignore[32] = {};

  using PairKey = std::pair<uint64_t, uint64_t>;
  using PairMap = std::map<PairKey, physics_detail::PairState>;
  PairMap pairs;
  // Nodes of ended pairs, reused by the next pairs that start (a warm step allocates nothing).
  std::vector<PairMap::node_type> spareNodes;
  PairMap::iterator FindOrAddPair(const PairKey& key, bool& added);
  void DropPair(PairMap::iterator it);
  uint64_t pairOrder = 0;
  std::vector<physics_detail::Event> queue;
  // Kept from step to step so a warm step allocates nothing for its events.
  std::vector<physics_detail::Event> enters, stays, exits;
  std::vector<std::pair<uint64_t, PairMap::iterator>> pairsInOrder;
  std::vector<Ref<Component>> receivers;  // of the event being delivered
  bool delivering = false;
  int steps = 0;
  int staticsChangedAt = 0;
  bool staticsOptimized = true;

  // -- records --
  physics_detail::BodyRecord* NewRecord(physics_detail::Kind k);
  void DropRecord(physics_detail::BodyRecord* r);
  void RemoveFromWorld(physics_detail::BodyRecord& r);
  void AddToWorld(physics_detail::BodyRecord& r);
  void Detach(Collider* c);
  void Resolve(Collider* c);
  void Build(physics_detail::BodyRecord& r);
  void BuildBody(physics_detail::BodyRecord& r);
  void BuildSingle(physics_detail::BodyRecord& r);
  void BuildVehicle(physics_detail::BodyRecord& r);
  void ProcessPending();
  void SyncPoses(float dt);
  void SyncRecord(physics_detail::BodyRecord& r, float dt);
  void ApplyDrag(float dt);
  void PushWheelInputs(float dt);
  void ReadBack(float dt);
  void ReadWheels(physics_detail::BodyRecord& r, float dt);
  void GatherEvents();
  void Deliver(std::vector<physics_detail::Event>& events);
  void DeliverOne(const physics_detail::Event& e);
  // Whether anything on the collider's object or its body's object handles events of kind k.
  static bool Listens(Collider* c, physics_detail::EventKind k);
  void ExitPairsOf(Collider* c);

  int LayerOf(const physics_detail::BodyRecord* r) const;
  bool LayersCollide(int a, int b) const { return !((ignore[a & 31] >> (b & 31)) & 1u); }
  bool Pairable(const physics_detail::BodyRecord* a, const physics_detail::BodyRecord* b) const;
};

}  // namespace tv
