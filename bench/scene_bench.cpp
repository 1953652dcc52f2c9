// Scene files: loading a 2,000-object scene (parse, build, resolve references, wake) and the share
// spent parsing; instantiating a 50-object blueprint from its file against building the same
// objects, components and values in C++. Medians of repeated runs; the ratio's target is <= 2x.
#include <benchmark/benchmark.h>

#include "bench/BenchReport.h"

#include <cstdio>
#include <map>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/World.h"
#include "engine/io/Resources.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/AssetCatalog.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/SceneManager.h"
#include "tests/testkit/TestWorld.h"

namespace tv {
namespace {
using scenefile::Json;

// Builds the description of one object in memory. With withLight it has four components, without
// it two. The x position follows i at half a unit per step, so Part(3, false) sits at 1.5.
Json Part(int i, bool withLight) {
  // Json::array is spelled out so that the list stays an array whatever its length;
  // sharedMaterials below has just one entry.
  Json comps = Json::array(
      {Json{{"class", "MeshFilter"}, {"fields", {{"mesh", {{"asset", "Cube"}}}}}},
       Json{{"class", "MeshRenderer"},
            {"fields", {{"sharedMaterials", Json::array({Json{{"asset", "Bench/Paint"}}})}}}}});
  if (withLight) {
    comps.push_back(Json{{"class", "Light"}, {"fields", {{"intensity", 0.5}, {"range", 4}}}});
    comps.push_back(Json{{"class", "AudioSource"}, {"fields", {{"loop", true}}}});
  }
  return Json{{"name", "Part" + std::to_string(i)},
              {"transform", {{"position", {i * 0.5, 0, 0}}, {"scale", {1, 1, 2}}}},
              {"components", comps}};
}

// 200 groups of 10 objects, 4 components each.
std::string SceneText() {
  // Each group is a root with nine children, so 200 * (1 + 9) gives the 2,000 objects. The result
  // is dumped to text because the benchmarks time the parse as well.
  Json objects = Json::array();
  for (int g = 0; g < 200; ++g) {
    Json group = Part(g, true);
    group["children"] = Json::array();
    for (int i = 0; i < 9; ++i) group["children"].push_back(Part(i, true));
    objects.push_back(group);
  }
  return Json{{"scene", "Bench"}, {"objects", objects}}.dump();
}

// One root and 49 children, all under that root and without lights. The root is Part0 renamed, so
// the names match what BuildBench50 makes.
Json BlueprintDoc() {
  Json root = Part(0, false);
  root["name"] = "Bench50";
  root["children"] = Json::array();
  for (int i = 1; i < 50; ++i) root["children"].push_back(Part(i, false));
  return Json{{"prefab", "Bench50"}, {"root", root}};
}

// The C++ twin of BlueprintDoc: names, positions, scales, mesh and material must stay equal to
// Part(i, false), or the file/C++ ratio compares different work.
GameObject* BuildBench50(Transform* parent) {
  World::ConstructionScope scope;
  // Relies on Fixture having registered this material. It is looked up once per blueprint, not
  // once per part.
  const Material paint = *Resources::Load<Material>("Bench/Paint");
  auto part = [&](int i, Transform* under) {
    GameObject* go = GameObject::Create("Part" + std::to_string(i), under);
    go->transform()->SetLocalPosition({i * 0.5f, 0, 0});
    go->transform()->SetLocalScale({1, 1, 2});
    go->AddComponent<MeshFilter>()->mesh = "Cube";
    go->AddComponent<MeshRenderer>()->SetSharedMaterials({paint});
    return go;
  };
  GameObject* root = part(0, parent);
  root->SetName("Bench50");
  for (int i = 1; i < 50; ++i) part(i, root->transform());
  return root;
}

// Registers the material and both blueprints, then loads a scene whose builder adds nothing, so a
// benchmark starts with just what it builds itself.
struct Fixture {
  test::TestWorld tw;
  Fixture() {
    RegisterResourceAssetTypes();
    Resources::Register<Material>("Bench/Paint",
                                  std::make_shared<Material>(Material("Bench/Paint")));
    scenefile::RegisterPrefab(BlueprintDoc(), "Bench50.json");
    Prefabs::Register("Bench50Cpp", BuildBench50);
    SceneManager::SetBuildList({{"Empty", [](Scene&) {}}});
    tw.LoadScene("Empty");
  }
  // Keeps one iteration's objects from piling up into the next. Callers pause the timer around it.
  void Clear() {
    for (GameObject* go : SceneManager::GetActiveScene()->GetRootGameObjects()) Destroy(go);
    tw.StepFrames(1);
  }
};

// Needs no Fixture, as it touches only text. The arguments after the text mean no callback, no
// exceptions on bad input, and comments allowed. Freeing doc falls inside the timed loop, as it
// does in BM_SceneLoad2000.
void BM_SceneParse2000(benchmark::State& st) {
  const std::string text = SceneText();
  for (auto _ : st) {
    Json doc = Json::parse(text, nullptr, false, true);
    benchmark::DoNotOptimize(doc);
  }
}

void BM_SceneLoad2000(benchmark::State& st) {
  Fixture f;
  const std::string text = SceneText();
  for (auto _ : st) {
    Json doc = Json::parse(text, nullptr, false, true);
    // Takes the same text through the same parse call as BM_SceneParse2000, which is what lets
    // main divide one time by the other.
    scenefile::BuildScene(doc, "Bench.json");
    st.PauseTiming();
    f.Clear();
    st.ResumeTiming();
  }
}

// Shared loop for both blueprints, so the name passed in is the sole difference. One iteration
// makes 1000 * 50 = 50,000 objects before clearing.
void Instantiate1000(benchmark::State& st, const char* blueprint) {
  Fixture f;
  for (auto _ : st) {
    for (int i = 0; i < 1000; ++i) benchmark::DoNotOptimize(Instantiate(blueprint));
    st.PauseTiming();
    f.Clear();
    st.ResumeTiming();
  }
  // An item is a whole blueprint, not an object.
  st.SetItemsProcessed(st.iterations() * 1000);
}
void BM_Instantiate50FromFile(benchmark::State& st) { Instantiate1000(st, "Bench50"); }
void BM_Instantiate50FromCpp(benchmark::State& st) { Instantiate1000(st, "Bench50Cpp"); }

BENCHMARK(BM_SceneParse2000)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(BM_SceneLoad2000)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(BM_Instantiate50FromFile)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();
BENCHMARK(BM_Instantiate50FromCpp)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

}  // namespace
}  // namespace tv

int main(int argc, char** argv) {
  tv::bench::MedianReporter r;
  if (tv::bench::RunAll(argc, argv, r) != 0) return 1;
  const double parse = r.Ns("BM_SceneParse2000"), load = r.Ns("BM_SceneLoad2000");
  tv::bench::Figure("scene: 2,000-object scene load", load / 1e6, "ms");
  // Guards the division: with a parse of 10 ms and a load of 40 ms the share is 25 %.
  if (load > 0)
    tv::bench::Figure("scene: share of the load spent parsing", 100 * parse / load, "%");
  const double file = r.Ns("BM_Instantiate50FromFile"), cpp = r.Ns("BM_Instantiate50FromCpp");
  // The time covers 1000 blueprints, so the figure in ms also reads as microseconds per blueprint.
  tv::bench::Figure("scene: 50-object blueprint x1000 from file", file / 1e6, "ms");
  tv::bench::Ratio("scene: blueprint from file / from C++", file, cpp, "<= 2");
  return 0;
}
