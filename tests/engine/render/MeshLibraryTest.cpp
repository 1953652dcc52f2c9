/*
 * Checks the built-in meshes by measuring their data, and checks which names are accepted as
 * meshes. Two helpers count the triangles whose winding is wrong, so a failure also tells how many
 * there are. A table test runs them over the listed meshes along with size, index and normal
 * checks, and the later tests look at single shapes and at the parameters a name can carry after
 * colons.
 */
#include "engine/render/MeshLibrary.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tv {
namespace {

size_t Triangles(const MeshData& m) { return m.indices.size() / 3; }

// Outward winding of a convex mesh: every face turns away from the middle.
int FacesTurnedInwards(const MeshData& m) {
  int bad = 0;
  // Adding 2 to i avoids size() - 2, which would wrap around to a huge unsigned number on an empty
  // mesh.
  for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    const Vector3 a = m.positions[m.indices[i]], b = m.positions[m.indices[i + 1]],
                  c = m.positions[m.indices[i + 2]];
    const Vector3 n = glm::cross(b - a, c - a);
    // The way from the middle of the bounds to the face's centroid stands for outwards. The
    // tolerance lets flat meshes pass, whose middle lies in the face itself and gives about 0.
    if (glm::dot(n, (a + b + c) / 3.0f - m.bounds.center) < -1e-6f) ++bad;
  }
  return bad;
}

// The winding and the normals tell the same outside.
int WindingAgainstNormals(const MeshData& m) {
  int bad = 0;
  for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    const uint32_t a = m.indices[i], b = m.indices[i + 1], c = m.indices[i + 2];
    const Vector3 n = glm::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
    // Zero counts as bad here, so a triangle without area fails too.
    if (glm::dot(n, m.normals[a] + m.normals[b] + m.normals[c]) <= 0) ++bad;
  }
  return bad;
}

TEST(MeshLibrary, built_in_meshes_have_their_documented_sizes_and_face_outwards) {
  struct Case {
    const char* name;
    Vector3 size;
    // Faces around the hole of a torus rightly turn towards the middle, so the centre test is left
    // out for such shapes.
    bool convex;
  };
  // In a wheel name the first number is the spoke count, which may be 0, and the second is the
  // depth along x: Wheel:12:0.2 is 0.2 wide in x.
  const Case cases[] = {
      {"Cube", {1, 1, 1}, true},
      {"Plane", {10, 0, 10}, true},
      {"Quad", {1, 1, 0}, true},
      {"Sphere", {1, 1, 1}, true},
      {"Cylinder", {1, 2, 1}, true},
      {"Capsule", {1, 2, 1}, true},
      {"Ramp", {1, 1, 1}, true},
      {"Torus", {1, 1, 0.16f}, false},
      {"Wheel", {0.3f, 1, 1}, false},
      {"Wheel:0:0.5", {0.5f, 1, 1}, false},
      {"Wheel:12:0.2", {0.2f, 1, 1}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(MeshLibrary::Has(c.name));
    const MeshData* m = MeshLibrary::Get(c.name);
    ASSERT_NE(m, nullptr);
    EXPECT_GT(Triangles(*m), 0u);
    EXPECT_EQ(m->normals.size(), m->positions.size());
    EXPECT_EQ(m->uvs.size(), m->positions.size());
    // ASSERT stops the test here, before the helpers below use these indices to read positions.
    for (uint32_t i : m->indices) ASSERT_LT(i, m->positions.size());
    const Vector3 size = m->bounds.size();
    EXPECT_NEAR(size.x, c.size.x, 1e-3f);
    EXPECT_NEAR(size.y, c.size.y, 1e-3f);
    EXPECT_NEAR(size.z, c.size.z, 1e-3f);
    EXPECT_NEAR(glm::length(m->bounds.center), 0.0f, 1e-3f);
    if (c.convex) {
      EXPECT_EQ(FacesTurnedInwards(*m), 0);
    }
    EXPECT_EQ(WindingAgainstNormals(*m), 0);
    for (const Vector3& n : m->normals) ASSERT_NEAR(glm::length(n), 1.0f, 1e-3f);
  }
}

TEST(MeshLibrary, the_ramp_rises_along_forward_and_the_quad_faces_back) {
  const MeshData* ramp = MeshLibrary::Get("Ramp");
  ASSERT_NE(ramp, nullptr);
  // The ramp is 1 high and centred, so y ends at 0.5 and the limit of 0.4 picks out the top edge.
  for (const Vector3& p : ramp->positions)
    if (p.y > 0.4f) {
      EXPECT_NEAR(p.z, 0.5f, 1e-4f);  // the top edge is at the far end
    }
  const MeshData* quad = MeshLibrary::Get("Quad");
  for (const Vector3& n : quad->normals) EXPECT_EQ(n, Vector3(0, 0, -1));
}

TEST(MeshLibrary, wheels_take_their_spokes_and_depth_from_the_name) {
  const MeshData* plain = MeshLibrary::Get("Wheel");
  EXPECT_EQ(plain, MeshLibrary::Get("Wheel"));  // built once
  // The bare name equals five spokes at a depth of 0.3.
  EXPECT_EQ(Triangles(*plain), Triangles(*MeshLibrary::Get("Wheel:5:0.3")));
  EXPECT_LT(Triangles(*MeshLibrary::Get("Wheel:3")), Triangles(*MeshLibrary::Get("Wheel:8")));
  // The tyre is darker than the rim, whatever the paint.
  const MeshData* w = MeshLibrary::Get("Wheel:5");
  float darkest = 1, lightest = 0;
  for (const Color& c : w->colors) {
    darkest = std::min(darkest, c.r);
    lightest = std::max(lightest, c.r);
  }
  EXPECT_LT(darkest, 0.2f);
  EXPECT_GT(lightest, 0.9f);
}

TEST(MeshLibrary, unknown_or_malformed_names_are_not_meshes) {
  // Names are case-sensitive and bear no stray spaces or extra parameters. The numbers have limits
  // as well: 25 spokes, a depth of 0 or 1.5, and a torus value of 0 or 0.3 are refused. A nan
  // compares false with any limit, so it needs a case of its own.
  for (const char* name : {"", "cube", "Box", "Cube:1", "Wheel:", "Wheel:x", "Wheel:25",
                           "Wheel:2.5", "Wheel:-1", "Wheel:4:0", "Wheel:4:1.5", "Wheel:4:0.3:1",
                           "Wheel:4:nan", "Torus:0", "Torus:0.3", "Torus:0.1:2", "Sphere "}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(MeshLibrary::Has(name));
    EXPECT_EQ(MeshLibrary::Get(name), nullptr);
  }
  for (const std::string& n : MeshLibrary::Names()) EXPECT_TRUE(MeshLibrary::Has(n)) << n;
}

}  // namespace
}  // namespace tv
