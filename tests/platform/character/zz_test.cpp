/*
 * Casts a capsule, a sphere and a ray at one wall and prints the hits, distances and normals for
 * reading by eye instead of asserting them.
 */
#include <gtest/gtest.h>
#include <cstdio>
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "tests/testkit/TestWorld.h"
namespace tv {
TEST(ZZ, sweep) {
  test::TestWorld tw;
  GameObject* g = GameObject::Create("Wall"); g->transform()->SetPosition({0,1.5f,3}); g->AddComponent<BoxCollider>()->SetSize({10,3,0.3f});
  tw.StepFrames(1, 0.02f);
  RaycastHit h;
  bool a = Physics::CapsuleCast({0,0.65f,0},{0,1.5f,0},0.3f,Vec3::forward,h,10);
  std::printf("capsule %d d=%f n=%f %f %f\n", a, h.distance, h.normal.x,h.normal.y,h.normal.z);
  // The wall's face is at z = 2.85, so a capsule of radius 0.3 touches it from z = 2.55. The
  // starts run from a gap of 0.05 at 2.5 to an overlap of 0.05 at 2.6.
  for (float z : {2.5f, 2.52f, 2.54f, 2.56f, 2.6f}) { RaycastHit hh; bool b = Physics::CapsuleCast({0,0.65f,z},{0,1.5f,z},0.3f,Vec3::forward,hh,0.13f); std::printf(" z=%.2f hit=%d d=%f n=%f %f %f\n", z, b, hh.distance, hh.normal.x, hh.normal.y, hh.normal.z);}
  a = Physics::SphereCast({0,1,0},0.3f,Vec3::forward,h,10);
  std::printf("sphere %d d=%f\n", a, h.distance);
  a = Physics::Raycast({0,1,0},Vec3::forward,h,10);
  std::printf("ray %d d=%f\n", a, h.distance);
}
}
