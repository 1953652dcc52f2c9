// The frame of the driving ground in a 1280x720 window on a private Xvfb (Mesa's software GL):
// update, physics and render per frame, and their sum against the 16.7 ms of 60 FPS. The car
// drives circles with traffic about, a steady load; medians over the frames of one run.
#include <benchmark/benchmark.h>

#include <epoxy/gl.h>
#include "bench/BenchReport.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "app/HeadlessRunner.h"
#include "app/window/GameView.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/io/DataFolder.h"
#include "engine/io/Debug.h"
#include "engine/render/Camera.h"
#include "platform/packages/PostProcessing.h"
#include "platform/vehicle/CarController.h"
#include "tests/testkit/TestWorld.h"
#include "tests/testkit/XvfbDisplay.h"

namespace tv {
namespace {
using bench::Median;
using bench::Now;

// Services on either side of the physics step (order 0 of the fixed step).
double g_physics = 0;
double g_physicsStart = 0;
struct PhysicsStepStart : WorldService {
  static constexpr FramePhase kPhase = FramePhase::FixedStep;
  static constexpr int kOrder = -1;
  void Run(FramePhase) override { g_physicsStart = Now(); }
};
struct PhysicsStepEnd : WorldService {
  static constexpr FramePhase kPhase = FramePhase::FixedStep;
  static constexpr int kOrder = 1;
  void Run(FramePhase) override { g_physics += Now() - g_physicsStart; }
};

void BM_TestTrackFrame(benchmark::State& st) {
  if (!test::XvfbDisplay::Get().available()) {
    st.SkipWithError(("no display: " + test::XvfbDisplay::Get().why()).c_str());
    return;
  }
  Debug::SetStderr(false);
  test::TempDir dir;
  DataFolder::Set(dir.path());
  std::string why;
  GameWindow::Options o;  // 1280 x 720
  o.vsync = false;        // measure the work, not the display's pace
  auto view = GameView::Open(o, why);
  if (!view) {
    st.SkipWithError(("no window: " + why).c_str());
    return;
  }
  HeadlessRunner runner(60, 1);
  view->Attach(runner, false);
  runner.StartWorld();
  World::Current().Service<PhysicsStepStart>();
  World::Current().Service<PhysicsStepEnd>();
  if (!runner.LoadScene("TestTrack")) {
    st.SkipWithError("TestTrack did not load");
    return;
  }
  // The post-processing switch is its holder's active state (the start-up objects bring one).
  const bool post = st.range(0) == 1;
  bool holder = false;
  for (PostProcessing* pp : FindObjectsOfType<PostProcessing>(true)) {
    pp->gameObject->SetActive(post);
    holder = true;
  }
  if (post && !holder) GameObject::Create("PostProcessing")->AddComponent<PostProcessing>();
  CarController* car = CarController::ActivePlayerVehicle();
  runner.SetBeforeFrame([car] {
    if (!car) return;
    car->gasInput = 0.7f;
    car->steerInput = 0.6f;
  });
  runner.RunFrames(120);  // up to speed, traffic out

  std::vector<double> update, physics, render, sum;
  for (auto _ : st) {
    g_physics = 0;
    const double t0 = Now();
    runner.Frame();
    const double t1 = Now();
    glFinish();  // the software renderer may still be drawing
    const double total = Now() - t0;
    const double r = view->lastRenderSeconds() + (Now() - t1);
    const double p = g_physics;
    render.push_back(r * 1e3);
    physics.push_back(p * 1e3);
    update.push_back(std::max(0.0, total - r - p) * 1e3);
    sum.push_back(total * 1e3);
  }
  const double u = Median(update), p = Median(physics), r = Median(render), s = Median(sum);
  st.counters["update_ms"] = u;
  st.counters["physics_ms"] = p;
  st.counters["render_ms"] = r;
  st.counters["frame_ms"] = s;
  st.counters["share_of_60fps"] = s / (1000.0 / 60.0);
  std::printf(
      "TestTrack at 1280x720%s on %s: update %.2f ms, physics %.2f ms, render %.2f ms per frame "
      "(medians); sum %.2f ms = %.2f of the 16.7 ms frame\n",
      post ? " with post-processing" : "", view->window().glRenderer().c_str(), u, p, r, s,
      s / (1000.0 / 60.0));
  runner.SetBeforeFrame({});
  Debug::SetStderr(true);
}
BENCHMARK(BM_TestTrackFrame)->Arg(0)->Arg(1)->Iterations(300)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tv

int main(int argc, char** argv) {
  tv::bench::MedianReporter r;
  if (tv::bench::RunAll(argc, argv, r) != 0) return 1;
  // The counters are medians over the frames of the run.
  for (const char* arg : {"0", "1"}) {
    const std::string b = std::string("BM_TestTrackFrame/") + arg;
    const std::string what = arg[0] == '1' ? ", post-processing" : "";
    tv::bench::Figure(("window frame" + what + ": update").c_str(), r.Counter(b, "update_ms"),
                      "ms");
    tv::bench::Figure(("window frame" + what + ": physics").c_str(), r.Counter(b, "physics_ms"),
                      "ms");
    tv::bench::Figure(("window frame" + what + ": render").c_str(), r.Counter(b, "render_ms"),
                      "ms");
    tv::bench::Figure(("window frame" + what + ": share of 60 FPS").c_str(),
                      100.0 * r.Counter(b, "share_of_60fps"), "%", "< 100");
  }
  return 0;
}
