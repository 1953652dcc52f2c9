/*
 * Joins window, renderers, overlay and sound into one object and hangs it on a runner's frame
 * hooks. Controls are applied before the frame, the render hook draws the world, and AfterFrame
 * shows the picture, updates the sound and reads events for the next frame. Callbacks set in Open
 * reach the view through a raw pointer, so they rely on it staying alive.
 */
#include "app/window/GameView.h"

#include <SDL.h>
#include <fmt/format.h>

#include <chrono>
#include <ctime>

#include "app/HeadlessRunner.h"
#include "engine/core/World.h"
#include "engine/io/DataFolder.h"
#include "engine/io/Debug.h"

namespace tv {
namespace {
// A steady clock, so differences stay right when the system time is changed.
double Now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
}  // namespace

std::unique_ptr<GameView> GameView::Open(const GameWindow::Options& options, std::string& why) {
  std::unique_ptr<GameView> v(new GameView());
  // The window comes first: its GL context must be current for the Init calls below.
  v->window_ = GameWindow::Open(options, why);
  if (!v->window_) return nullptr;
  if (!v->renderer_.Init(why)) return nullptr;
  if (!v->ui_.Init(why)) return nullptr;
  // The view lives on the heap, so this pointer stays good when v is returned. The developer
  // overlay is drawn after the canvases, to lie on top.
  v->renderer_.SetOverlay([p = v.get()](int w, int h) {
    p->ui_.SetPressed(p->pointer_.held());
    p->ui_.Render(World::Current(), w, h);
    p->overlay_.Render(World::Current(), w, h);
  });
  v->window_->SetKeyHandler([p = v.get()](KeyCode k) {
    if (k == KeyCode::F12) p->screenshotKey_ = true;
    if (k == KeyCode::F3) p->overlay_.Toggle();
  });
  if (!v->overlay_.Init(v->window_->sdl(), v->window_->glContext()))
    Debug::LogError("Developer overlay not available");
  // Events the overlay answers true for are kept from the game's input.
  v->window_->SetEventObserver([p = v.get()](const SDL_Event& e) { return p->overlay_.Event(e); });
  std::string audioWhy;
  if (!v->audio_.Open(audioWhy)) Debug::Log("No sound: " + audioWhy);
  return v;
}

void GameView::Attach(HeadlessRunner& runner, bool playerInput) {
  playerInput_ = playerInput;
  runner.SetRenderHook([this] {
    drewThisFrame_ = false;
    // drewThisFrame_ stays false, so AfterFrame skips the swap as well.
    if (window_->paused()) return;  // nobody sees a hidden window
    const double t0 = Now();
    timer_.Install(World::Current());
    timer_.RenderBegan();
    renderer_.Render(World::Current(), window_->drawableWidth(), window_->drawableHeight());
    renderSeconds_ = Now() - t0;
    timer_.RenderEnded();
    drewThisFrame_ = true;
  });
  runner.SetAfterFrame([this] { AfterFrame(); });
  if (playerInput) runner.SetBeforeFrame([this] { controls_.BeforeFrame(window_->pad()); });
}

void GameView::AfterFrame() {
  if (drewThisFrame_) {
    // A swap may wait for vsync; that wait counts as render time.
    const double t0 = Now();
    timer_.RenderBegan();
    window_->Swap();
    timer_.RenderEnded();
    renderSeconds_ += Now() - t0;
  }
  timer_.EndFrame();
  overlay_.Record(timer_.update(), timer_.physics(), timer_.render());
  audio_.Update(World::Current());
  window_->PollEvents(playerInput_);
  // After PollEvents, so a pause that just arrived silences the sound in this frame.
  audio_.SetSuspended(window_->paused());
  // Fingers on the canvases, against what was just drawn.
  const int clicks = pointer_.clicks();
  pointer_.Update(ui_.layout());
  // Several clicks in one frame make one sound.
  if (pointer_.clicks() != clicks) audio_.Click();
  if (screenshotKey_) {
    screenshotKey_ = false;
    char stamp[32] = {};
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    // The counter keeps two shots within the same second apart.
    const auto file =
        DataFolder::Path() / "screenshots" / fmt::format("tarvolo-{}-{}.png", stamp, ++shots_);
    std::string why;
    if (Screenshot(file, why))
      Debug::Log("Screenshot saved: " + file.string());
    else
      Debug::LogError("Screenshot not saved: " + why);
  }
}

bool GameView::Screenshot(const std::filesystem::path& file, std::string& why) {
  return renderer_.SaveScreenshot(file, why);
}

}  // namespace tv
