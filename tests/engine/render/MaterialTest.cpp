/*
 * Checks how materials store properties, how renderers share or copy them, and how renderer bounds
 * follow the transform. A Material value is a handle: copies of it refer to one asset, so a change
 * through one shows through the others. A renderer leaves that sharing when its own copy is asked
 * for through material() or materials(). Failed accesses are counted through the test world's log.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "tests/testkit/TestWorld.h"

namespace tv {
namespace {

struct MaterialTest : ::testing::Test {
  test::TestWorld tw;
};

TEST_F(MaterialTest, properties_are_read_back_by_name) {
  Material m("Body");
  // Every material carries the properties the game's effects drive.
  for (const char* p :
       {"_Color", "_BaseColor", "_EmissionColor", "_MainTex", "_Metallic", "_Glossiness"})
    EXPECT_TRUE(m.HasProperty(p)) << p;
  EXPECT_EQ(m.GetColor("_EmissionColor"), Color::black());
  EXPECT_FLOAT_EQ(m.GetFloat("_Glossiness"), 0.5f);

  m.SetColor("_EmissionColor", Color(2.0f, 1.0f, 0.5f, 1.0f));  // HDR values stay above 1
  m.SetFloat("_Metallic", 0.8f);
  m.SetTextureOffset("_MainTex", {0.25f, -0.5f});
  // Without a name, SetColor writes _Color, which is read back by that name below.
  m.SetColor(Color::red());
  // Setting a name the material lacks adds the property and logs no error.
  m.SetFloat("_Pulse", 3.0f);  // a name of this material's own
  EXPECT_EQ(m.GetColor("_EmissionColor"), Color(2.0f, 1.0f, 0.5f, 1.0f));
  EXPECT_FLOAT_EQ(m.GetFloat("_Metallic"), 0.8f);
  EXPECT_EQ(m.mainTextureOffset(), Vector2(0.25f, -0.5f));
  EXPECT_EQ(m.GetColor("_Color"), Color::red());
  EXPECT_TRUE(m.HasProperty("_Pulse"));
  EXPECT_EQ(tw.logs().ErrorCount(), 0);

  m.EnableKeyword("_EMISSION");
  EXPECT_TRUE(m.IsKeywordEnabled("_EMISSION"));
  m.DisableKeyword("_EMISSION");
  EXPECT_FALSE(m.IsKeywordEnabled("_EMISSION"));
}

TEST_F(MaterialTest, a_missing_property_or_material_logs_once_and_gives_a_default) {
  Material m("Body");
  EXPECT_EQ(m.GetFloat("_NoSuch"), 0.0f);
  EXPECT_EQ(tw.logs().ErrorCount(), 1);
  // A default-constructed Material has no asset behind it. The write and the read each log an
  // error, which takes the count from 1 to 3.
  Material none;
  none.SetColor("_Color", Color::red());
  EXPECT_EQ(none.GetColor("_Color"), Color::clear());
  EXPECT_EQ(tw.logs().ErrorCount(), 3);
}

TEST_F(MaterialTest, shared_materials_are_one_asset_and_material_gives_a_renderer_its_own_copy) {
  Material paint("Paint");
  auto* a = GameObject::Create("a")->AddComponent<MeshRenderer>();
  auto* b = GameObject::Create("b")->AddComponent<MeshRenderer>();
  // Slot 0 is the same asset that b shows; slot 1 serves below to reach past the first material.
  a->SetSharedMaterials({paint, Material("Glass")});
  b->SetSharedMaterial(paint);

  paint.SetColor(Color::blue());  // the asset: both renderers show it
  EXPECT_EQ(a->sharedMaterial().color(), Color::blue());
  EXPECT_EQ(b->sharedMaterial().color(), Color::blue());

  a->material().SetColor(Color::green());  // a's own copy from now on
  EXPECT_EQ(a->material().color(), Color::green());
  EXPECT_EQ(b->sharedMaterial().color(), Color::blue());
  EXPECT_EQ(paint.color(), Color::blue());
  EXPECT_TRUE(a->material().SameAsset(a->material()));  // the copy is made once

  // The write lands in the renderer's own copy, and sharedMaterials() then lists that copy.
  a->materials()[1].SetFloat("_Metallic", 1.0f);
  EXPECT_FLOAT_EQ(a->sharedMaterials()[1].GetFloat("_Metallic"), 1.0f);
  // Called by name, the operation reads a's green copy and not the blue asset.
  EXPECT_EQ(std::get<Color>(CallOperation(a, "GetColor", Value(std::string("_Color")))),
            Color::green());
}

TEST_F(MaterialTest, renderer_bounds_follow_the_object_in_world_space) {
  auto* go = GameObject::Create("car");
  auto* mf = go->AddComponent<MeshFilter>();
  mf->meshBounds = Bounds(Vector3(0, 0.5f, 0), Vector3(2, 1, 4));
  auto* r = go->AddComponent<MeshRenderer>();
  go->transform()->SetPosition({10, 0, 0});
  go->transform()->SetEulerAngles({0, 90, 0});  // length now lies along x
  go->transform()->SetLocalScale({2, 2, 2});
  // The mesh size (2, 1, 4) turned by 90 degrees about y is (4, 1, 2), and the scale doubles it to
  // (8, 2, 4). The centre's height of 0.5 doubles to 1, and the position adds 10 in x.
  const Bounds b = r->bounds();
  EXPECT_NEAR(b.center.x, 10.0f, 1e-4f);
  EXPECT_NEAR(b.center.y, 1.0f, 1e-4f);
  EXPECT_NEAR(b.size().x, 8.0f, 1e-4f);
  EXPECT_NEAR(b.size().y, 2.0f, 1e-4f);
  EXPECT_NEAR(b.size().z, 4.0f, 1e-4f);
}

}  // namespace
}  // namespace tv
