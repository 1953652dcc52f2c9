// The body-kit strip scrolling through 10,000 entries: the work of one frame's scroll (every
// button moved and refilled) and the heap allocations it makes once warm. The strip itself makes
// none; a lock image switched on or off costs what the engine's activation change costs.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/core/Prefab.h"
#include "engine/core/World.h"
#include "engine/io/Json.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "game/garage/CarCustomization.h"
#include "game/garage/CustomizationCatalogue.h"
#include "game/garage/ListItem.h"
#include "game/garage/ListManager.h"
#include "tests/testkit/TestWorld.h"

namespace {
std::atomic<long> g_allocs{0};
}  // namespace

// Counting allocations: every new is malloc and every delete free, so the pairs match.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t n) {
  g_allocs.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace tv {
namespace {

void BM_StripScrollFrame(benchmark::State& state) {
  test::TestWorld tw;
  const int entries = static_cast<int>(state.range(0));
  // With locks every third entry is locked, so lock images turn on and off as the strip moves;
  // without, only positions, names and tints change.
  const bool withLocks = state.range(1) != 0;
  Json d = Json::object();
  d["ColorChange"] = Json::array();
  for (int i = 0; i < entries; ++i)
    d["ColorChange"].push_back({{"color", {i % 7 / 7.0, 0.5, 0.5, 1}},
                                {"ColorImage", "UI/Customization/Swatch"},
                                {"Unlocked", !withLocks || i % 3 != 0}});
  customization::RegisterCatalogues(d);
  if (!Prefabs::Has("BenchStripButton"))
    Prefabs::Register("BenchStripButton", [](Transform* parent) {
      World::ConstructionScope scope;
      GameObject* b = GameObject::Create("Item", parent);
      b->AddComponent<RectTransform>()->SetSizeDelta({140, 140});
      b->AddComponent<Image>();
      auto* item = b->AddComponent<ListItem>();
      item->btn = b->AddComponent<Button>();
      item->lockImage = GameObject::Create("Lock", b->transform());
      return b;
    });
  ListManager* list = nullptr;
  CarCustomization* custom = nullptr;
  {
    World::ConstructionScope scope;
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<RectTransform>()->SetSizeDelta({1920, 1080});
    GameObject* scroll = GameObject::Create("Scroll", canvas->transform());
    scroll->SetActive(false);
    scroll->AddComponent<RectTransform>();
    GameObject* window = GameObject::Create("Window", scroll->transform());
    window->AddComponent<RectTransform>()->SetSizeDelta({1400, 160});
    GameObject* content = GameObject::Create("Content", window->transform());
    GameObject* tmpl = Instantiate("BenchStripButton", content->transform());
    list = scroll->AddComponent<ListManager>();
    list->Container = content->AddComponent<RectTransform>();
    list->Mask = window->AddComponent<Mask>();
    list->Template = tmpl->GetComponent<RectTransform>();
    list->Spacing = 20;
    custom = canvas->AddComponent<CarCustomization>();
    custom->Scroll = scroll;
  }
  tw.StepFrames(1);
  custom->ChangeColor();
  tw.StepFrames(1);
  // Warm up: one pass end to end, so every button's name and sprite have their room.
  for (int i = 0; i <= 100; ++i) list->ReorderItemsByPos(i / 100.0f);
  float pos = 0, step = 1.0f / 2000;
  long allocs = 0, frames = 0;
  for (auto _ : state) {
    const long before = g_allocs.load(std::memory_order_relaxed);
    list->ReorderItemsByPos(pos);
    allocs += g_allocs.load(std::memory_order_relaxed) - before;
    ++frames;
    pos += step;
    if (pos > 1 || pos < 0) {
      step = -step;
      pos += 2 * step;
    }
  }
  state.counters["buttons"] = list->numItems;
  state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(frames);
}
BENCHMARK(BM_StripScrollFrame)
    ->Args({10000, 0})
    ->Args({10000, 1})
    ->ArgNames({"entries", "locks"})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tv

BENCHMARK_MAIN();
