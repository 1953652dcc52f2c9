// Physics cost per fixed step of a busy open-world scene — the player car, 40 ray-cast traffic
// cars, 60 walking characters (kinematic capsules), 200 static boxes, 30 triggers and 20 ray casts
// — once on bare Bullet and once through the engine layer (fixed-step dispatch, transform sync,
// trigger bookkeeping, the scripts that drive the walkers and cars). Like with like: both scenes
// cast their wheel rays and their 20 query rays through the same ray test (the engine's, which
// tests boxes exactly), filter wheel rays the same way, and run the same steps: every repetition
// builds its scene afresh, warms it 50 steps and measures the next kSteps, so both sides time the
// same stretch of the same drive. Ratios come from the medians of the repetitions; the target is
// our layer <= 1.15x the bare step. Heap allocations per engine step once warm are counted too
// (ours and Bullet's).
//
// Wall times on shared machines are noisy; instruction counts repeat. bench/run prints them when
// valgrind is installed; by hand (each on one line):
//   valgrind --tool=callgrind --callgrind-out-file=/tmp/bare.cg --collect-atstart=no
//     --toggle-collect='*BareStepOnce*' ./build/bench/physics_bench --benchmark_filter=Bare
//   valgrind --tool=callgrind --callgrind-out-file=/tmp/engine.cg --collect-atstart=no
//     --toggle-collect='*EngineStepOnce*' ./build/bench/physics_bench --benchmark_filter=Engine
// then divide each "summary:" total of the output file (or callgrind_annotate's PROGRAM TOTALS) by
// the steps the run prints ("steps measured").
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "bench/AllocCounter.h"
#include "bench/BenchReport.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/io/Debug.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SkipSelfRaycaster.h"
#include "engine/time/Time.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/TestCar.h"
#include "platform/vehicle/WheelCollider.h"
#include "tests/testkit/TestWorld.h"

namespace tv {
namespace {

constexpr int kTraffic = 40;
constexpr int kWalkers = 60;
constexpr int kStatics = 200;
constexpr int kTriggers = 30;
constexpr int kRays = 20;
constexpr float kDt = 0.02f;

// Layout shared by both scenes.
Vector3 StaticAt(int i) {
  return {-150.0f + 15.0f * static_cast<float>(i % 20), 1.5f,
          -60.0f + 30.0f * static_cast<float>(i / 20)};
}
Vector3 CarAt(int i) {
  return {-60.0f + 8.0f * static_cast<float>(i % 16), 0.2f,
          -250.0f + 25.0f * static_cast<float>(i / 16)};
}
Vector3 WalkerAt(int i) {
  return {-100.0f + 3.5f * static_cast<float>(i % 30), 0.0f,
          200.0f + 4.0f * static_cast<float>(i / 30)};
}
Vector3 TriggerAt(int i) {
  return {-60.0f + 8.0f * static_cast<float>(i % 15), 1.5f,
          -150.0f + 60.0f * static_cast<float>(i / 15)};
}
Vector3 RayFrom(int i) {
  return {-90.0f + 9.0f * static_cast<float>(i), 20.0f, -40.0f + 4.0f * static_cast<float>(i)};
}

// ---- bare Bullet ----

struct BareScene {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btCollisionObject>> objects;
  std::vector<std::unique_ptr<btRaycastVehicle>> vehicles;
  std::vector<std::unique_ptr<btVehicleRaycaster>> raycasters;
  std::vector<btRigidBody*> walkers;
  btRaycastVehicle::btVehicleTuning tuning;
  int step = 0;

  btCollisionShape* Box(const btVector3& half) {
    shapes.push_back(std::make_unique<btBoxShape>(half));
    return shapes.back().get();
  }
  void Static(btCollisionShape* s, const btVector3& at) {
    auto o = std::make_unique<btCollisionObject>();
    o->setCollisionShape(s);
    o->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
    o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    o->forceActivationState(ISLAND_SLEEPING);
    world.addCollisionObject(o.get(), 2, 1 | 8);
    objects.push_back(std::move(o));
  }
  void Car(const btVector3& at, btScalar mass, bool player) {
    auto* comp = new btCompoundShape(true, 1);
    shapes.emplace_back(comp);
    comp->addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.35f, -0.05f)),
                        Box(btVector3(0.9f, 0.45f, 2.1f)));
    btVector3 inertia;
    comp->calculateLocalInertia(mass, inertia);
    auto body = std::make_unique<btRigidBody>(
        btRigidBody::btRigidBodyConstructionInfo(mass, nullptr, comp, inertia));
    body->setWorldTransform(btTransform(btQuaternion::getIdentity(), at + btVector3(0, 0.45f, 0)));
    body->forceActivationState(DISABLE_DEACTIVATION);
    world.addRigidBody(body.get(), 1, 15);
    // The engine's wheel-ray filter on the engine's ray test, as the engine's cars use them.
    auto rc = std::make_unique<physics_detail::SkipSelfRaycaster>(&world, body.get(),
                                                                  &physics_detail::RayTest);
    auto v = std::make_unique<btRaycastVehicle>(tuning, body.get(), rc.get());
    rc->Bind(v.get());
    v->setCoordinateSystem(0, 1, 2);
    for (int w = 0; w < 4; ++w) {
      const btVector3 cp((w % 2 ? 0.8f : -0.8f), 0.23f, (w < 2 ? 1.3f : -1.35f));
      btWheelInfo& wi =
          v->addWheel(cp, btVector3(0, -1, 0), btVector3(-1, 0, 0), 0.3f, 0.34f, tuning, w < 2);
      wi.m_suspensionStiffness = 30;
      wi.m_wheelsDampingCompression = 2;
      wi.m_wheelsDampingRelaxation = 3;
      wi.m_frictionSlip = 2;
      wi.m_rollInfluence = 0.1f;
      wi.m_maxSuspensionForce = 100000;
    }
    v->applyEngineForce(player ? 1500.0f : 600.0f, 2);
    v->applyEngineForce(player ? 1500.0f : 600.0f, 3);
    world.addAction(v.get());
    vehicles.push_back(std::move(v));
    raycasters.push_back(std::move(rc));
    objects.push_back(std::move(body));
  }
  BareScene() {
    world.setGravity(btVector3(0, -9.81f, 0));
    world.setForceUpdateAllAabbs(false);
    Static(Box(btVector3(1000, 0.5f, 1000)), btVector3(0, -0.5f, 0));
    btCollisionShape* block = Box(btVector3(1, 1.5f, 1));
    for (int i = 0; i < kStatics; ++i) {
      const Vector3 p = StaticAt(i);
      Static(block, btVector3(p.x, p.y, p.z));
    }
    Car(btVector3(0, 0.2f, -300), 1200, true);
    for (int i = 0; i < kTraffic; ++i) {
      const Vector3 p = CarAt(i);
      Car(btVector3(p.x, p.y, p.z), 1000, false);
    }
    shapes.push_back(std::make_unique<btCapsuleShape>(0.3f, 1.2f));
    btCollisionShape* cap = shapes.back().get();
    for (int i = 0; i < kWalkers; ++i) {
      const Vector3 p = WalkerAt(i);
      auto b =
          std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(0, nullptr, cap));
      b->setCollisionFlags(b->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
      b->forceActivationState(DISABLE_DEACTIVATION);
      b->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, 0.9f, p.z)));
      world.addRigidBody(b.get(), 4, 1 | 8);
      walkers.push_back(b.get());
      objects.push_back(std::move(b));
    }
    btCollisionShape* zone = Box(btVector3(2, 1.5f, 2));
    for (int i = 0; i < kTriggers; ++i) {
      const Vector3 p = TriggerAt(i);
      auto o = std::make_unique<btCollisionObject>();
      o->setCollisionShape(zone);
      o->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
      o->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE |
                           btCollisionObject::CF_KINEMATIC_OBJECT);
      o->forceActivationState(DISABLE_DEACTIVATION);
      world.addCollisionObject(o.get(), 8, 15);
      objects.push_back(std::move(o));
    }
    for (int i = 0; i < 50; ++i) Step();
    broadphase.m_sets[1].optimizeIncremental(-1);
  }
  ~BareScene() {
    for (auto& v : vehicles) world.removeAction(v.get());
    for (auto& o : objects) world.removeCollisionObject(o.get());
  }
  void Step() {
    ++step;
    for (size_t i = 0; i < walkers.size(); ++i) {
      // Walk in small circles at 1.5 m/s.
      const float a = 0.06f * static_cast<float>(step) + static_cast<float>(i);
      const Vector3 p = WalkerAt(static_cast<int>(i)) + Vector3(std::cos(a), 0, std::sin(a)) * 1.5f;
      walkers[i]->setWorldTransform(
          btTransform(btQuaternion(btVector3(0, 1, 0), -a), btVector3(p.x, 0.9f, p.z)));
    }
    for (int i = 0; i < kRays; ++i) {
      const Vector3 f = RayFrom(i);
      btCollisionWorld::ClosestRayResultCallback cb(btVector3(f.x, f.y, f.z),
                                                    btVector3(f.x, -5, f.z + 10));
      physics_detail::RayTest(world, cb.m_rayFromWorld, cb.m_rayToWorld, cb);
      benchmark::DoNotOptimize(cb.m_closestHitFraction);
    }
    world.stepSimulation(kDt, 0, kDt);
  }
};

// ---- through the engine ----

class Throttle : public MonoBehaviour {
  TV_CLASS(Throttle, MonoBehaviour)
 public:
  static void Reflect(Reflector<Throttle>&) {}
  void Start() override {
    for (WheelCollider* w : gameObject->GetComponentsInChildren<WheelCollider>())
      if (w->transform->localPosition().z < 0) w->SetMotorTorque(600.0f * w->radius());
  }
};

class Walker : public MonoBehaviour {
  TV_CLASS(Walker, MonoBehaviour)
 public:
  static void Reflect(Reflector<Walker>&) {}
  int index = 0;
  int step = 0;
  Rigidbody* rb = nullptr;
  void Start() override { rb = GetComponent<Rigidbody>(); }  // once, not every step
  void FixedUpdate() override {
    ++step;
    const float a = 0.06f * static_cast<float>(step) + static_cast<float>(index);
    rb->MovePosition(WalkerAt(index) + Vector3(std::cos(a), 0, std::sin(a)) * 1.5f);
    rb->MoveRotation(Euler(0, glm::degrees(a), 0));
  }
};

class RayShooter : public MonoBehaviour {
  TV_CLASS(RayShooter, MonoBehaviour)
 public:
  static void Reflect(Reflector<RayShooter>&) {}
  static inline long fixedSteps = 0;  // every fixed step of the engine scene, warm-up included
  void FixedUpdate() override {
    ++fixedSteps;
    for (int i = 0; i < kRays; ++i) {
      const Vector3 f = RayFrom(i);
      RaycastHit hit;
      const Vector3 d = Vector3(f.x, -5, f.z + 10) - f;
      benchmark::DoNotOptimize(Physics::Raycast(f, d, hit, Magnitude(d)));
    }
  }
};

struct EngineScene {
  test::TestWorld tw{test::TestWorldOptions{}};
  EngineScene() {
    World::ConstructionScope scope;
    GameObject* g = GameObject::Create("Ground");
    g->transform()->SetPosition({0, -0.5f, 0});
    g->AddComponent<BoxCollider>()->SetSize({2000, 1, 2000});
    for (int i = 0; i < kStatics; ++i) {
      GameObject* b = GameObject::Create("Block");
      b->transform()->SetPosition(StaticAt(i));
      b->AddComponent<BoxCollider>()->SetSize({2, 3, 2});
    }
    GameObject* player = BuildTestCar(nullptr);
    player->transform()->SetPosition({0, 0.2f, -300});
    player->GetComponent<CarController>()->gasInput = 0.3f;
    for (int i = 0; i < kTraffic; ++i) {
      GameObject* car = GameObject::Create("Traffic");
      car->SetTag("Traffic");
      car->transform()->SetPosition(CarAt(i));
      auto* rb = car->AddComponent<Rigidbody>();
      rb->SetMass(1000);
      rb->SetCenterOfMass({0, 0.45f, 0.05f});
      auto* box = car->AddComponent<BoxCollider>();
      box->SetSize({1.8f, 0.9f, 4.2f});
      box->SetCenter({0, 0.8f, 0});
      for (int w = 0; w < 4; ++w) {
        GameObject* wo = GameObject::Create("W", car->transform());
        wo->transform()->SetLocalPosition({w % 2 ? 0.8f : -0.8f, 0.68f, w < 2 ? 1.3f : -1.35f});
        auto* wc = wo->AddComponent<WheelCollider>();
        wc->SetRadius(0.34f);
        wc->SetSuspensionDistance(0.3f);
      }
      car->AddComponent<Throttle>();
    }
    for (int i = 0; i < kWalkers; ++i) {
      GameObject* w = GameObject::Create("Walker");
      w->transform()->SetPosition(WalkerAt(i));
      auto* rb = w->AddComponent<Rigidbody>();
      rb->SetIsKinematic(true);
      auto* cap = w->AddComponent<CapsuleCollider>();
      cap->SetRadius(0.3f);
      cap->SetHeight(1.8f);
      cap->SetCenter({0, 0.9f, 0});
      w->AddComponent<Walker>()->index = i;
    }
    for (int i = 0; i < kTriggers; ++i) {
      GameObject* t = GameObject::Create("Zone");
      t->transform()->SetPosition(TriggerAt(i));
      auto* b = t->AddComponent<BoxCollider>();
      b->SetSize({4, 3, 4});
      b->SetIsTrigger(true);
    }
    GameObject::Create("Rays")->AddComponent<RayShooter>();
  }
  void Warm() { tw.StepFrames(50, kDt); }
};

constexpr int kSteps = 500;  // measured steps per repetition, after 50 to warm up

long g_bareSteps = 0, g_engineSteps = 0;
[[gnu::noinline]] void BareStepOnce(BareScene& s) {
  ++g_bareSteps;
  s.Step();
}
[[gnu::noinline]] void EngineStepOnce(EngineScene& s) {
  ++g_engineSteps;
  s.tw.StepFrames(1, kDt);
}

void BM_BareBulletStep(benchmark::State& state) {
  BareScene s;
  for (auto _ : state) BareStepOnce(s);
}
BENCHMARK(BM_BareBulletStep)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(kSteps)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

void BM_EngineFixedStep(benchmark::State& state) {
  Debug::SetStderr(false);
  btAlignedAllocSetCustom(&bench::CountedMalloc, &bench::PlainFree);  // Bullet's own, counted too
  EngineScene s;
  s.Warm();
  const long before = bench::HeapAllocs(), beforeBullet = bench::LibraryAllocs();
  for (auto _ : state) EngineStepOnce(s);
  const double steps = static_cast<double>(state.iterations());
  state.counters["allocs_per_step"] = static_cast<double>(bench::HeapAllocs() - before) / steps;
  state.counters["bullet_allocs_per_step"] =
      static_cast<double>(bench::LibraryAllocs() - beforeBullet) / steps;
}
BENCHMARK(BM_EngineFixedStep)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(kSteps)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

}  // namespace
}  // namespace tv

int main(int argc, char** argv) {
  tv::bench::MedianReporter r;
  if (tv::bench::RunAll(argc, argv, r) != 0) return 1;
  std::printf("steps measured: bare %ld, engine %ld\n", tv::g_bareSteps, tv::g_engineSteps);
  std::printf("engine fixed steps run, warm-up included: %ld\n", tv::RayShooter::fixedSteps);
  const double bare = r.Ns("BM_BareBulletStep"), engine = r.Ns("BM_EngineFixedStep");
  tv::bench::Figure("physics: bare Bullet step", bare / 1e3, "us");
  tv::bench::Figure("physics: engine layer step", engine / 1e3, "us");
  tv::bench::Ratio("physics: engine / bare step (time)", engine, bare, "<= 1.15");
  const double allocs = r.Counter("BM_EngineFixedStep", "allocs_per_step");
  const double bullet = r.Counter("BM_EngineFixedStep", "bullet_allocs_per_step");
  // The cars spread out over the run, so Bullet's pair table and our pair map still reach new
  // high-water marks now and then; a steady scene (drive_frame_bench) allocates nothing.
  std::printf("@ physics: heap allocations per engine step (all) | %.2f | allocs | -\n", allocs);
  std::printf("@ physics: heap allocations per engine step inside Bullet | %.2f | allocs | -\n",
              bullet);
  return 0;
}
