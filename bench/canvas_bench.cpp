// The garage's canvases drawn in a real window (1280 x 720 under Xvfb, Mesa's software GL): the
// time one frame's canvas drawing takes, and its share of the 16.7 ms frame of 60 FPS. The
// scene is loaded and left standing, so every iteration draws the same canvases.
#include <benchmark/benchmark.h>

#include <epoxy/gl.h>
#include "bench/BenchReport.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "app/HeadlessRunner.h"
#include "app/window/GameView.h"
#include "engine/core/World.h"
#include "engine/io/DataFolder.h"
#include "engine/io/Debug.h"
#include "tests/testkit/TestWorld.h"
#include "tests/testkit/XvfbDisplay.h"

namespace tv {
namespace {
using bench::Median;
using bench::Now;

void BM_GarageCanvases(benchmark::State& st) {
  if (!test::XvfbDisplay::Get().available()) {
    st.SkipWithError(("no display: " + test::XvfbDisplay::Get().why()).c_str());
    return;
  }
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  Debug::SetStderr(false);
  test::TempDir dir;
  DataFolder::Set(dir.path());
  std::string why;
  GameWindow::Options o;  // 1280 x 720
  o.vsync = false;
  auto view = GameView::Open(o, why);
  if (!view) {
    st.SkipWithError(("no window: " + why).c_str());
    return;
  }
  HeadlessRunner runner(60, 1);
  view->Attach(runner, false);
  runner.StartWorld();
  if (!runner.LoadScene("Garage")) {
    st.SkipWithError("Garage did not load");
    return;
  }
  runner.RunFrames(60);
  const int w = view->window().drawableWidth(), h = view->window().drawableHeight();
  std::vector<double> canvas, frame;
  for (auto _ : st) {
    glFinish();
    const double t0 = Now();
    view->ui().Render(World::Current(), w, h);
    glFinish();  // the software renderer may still be drawing
    canvas.push_back((Now() - t0) * 1e3);
    // The whole frame around it, for scale (it draws the canvases once more, in the picture).
    const double f0 = Now();
    runner.Frame();
    glFinish();
    frame.push_back((Now() - f0) * 1e3);
  }
  const double c = Median(canvas), f = Median(frame);
  const size_t items = view->ui().layout().items().size();
  st.counters["canvas_ms"] = c;
  st.counters["frame_ms"] = f;
  st.counters["ui_objects"] = static_cast<double>(items);
  st.counters["share_of_60fps"] = c / (1000.0 / 60.0);
  std::printf(
      "Garage canvases at %dx%d on %s: %zu UI objects laid out, %d images/controls and %d texts "
      "drawn; %.2f ms per frame (median) = %.3f of the 16.7 ms frame; whole frame %.2f ms\n",
      w, h, view->window().glRenderer().c_str(), items, view->ui().stats().quads,
      view->ui().stats().texts, c, c / (1000.0 / 60.0), f);
  Debug::SetStderr(true);
}
BENCHMARK(BM_GarageCanvases)->Iterations(200)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tv

BENCHMARK_MAIN();
