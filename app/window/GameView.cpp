#include "app/window/GameView.h"

#include <fmt/format.h>

#include <chrono>
#include <ctime>

#include "app/HeadlessRunner.h"
#include "engine/core/World.h"
#include "engine/io/DataFolder.h"
#include "engine/io/Debug.h"

namespace tv {
namespace {
double Now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
}  // namespace

std::unique_ptr<GameView> GameView::Open(const GameWindow::Options& options, std::string& why) {
  std::unique_ptr<GameView> v(new GameView());
  v->window_ = GameWindow::Open(options, why);
  if (!v->window_) return nullptr;
  if (!v->renderer_.Init(why)) return nullptr;
  v->window_->SetKeyHandler([p = v.get()](KeyCode k) {
    if (k == KeyCode::F12) p->screenshotKey_ = true;
  });
  return v;
}

void GameView::Attach(HeadlessRunner& runner, bool playerInput) {
  playerInput_ = playerInput;
  runner.SetRenderHook([this] {
    drewThisFrame_ = false;
    if (window_->paused()) return;  // nobody sees a hidden window
    const double t0 = Now();
    renderer_.Render(World::Current(), window_->drawableWidth(), window_->drawableHeight());
    renderSeconds_ = Now() - t0;
    drewThisFrame_ = true;
  });
  runner.SetAfterFrame([this] { AfterFrame(); });
  if (playerInput) runner.SetBeforeFrame([this] { controls_.BeforeFrame(window_->pad()); });
}

void GameView::AfterFrame() {
  if (drewThisFrame_) {
    const double t0 = Now();
    window_->Swap();
    renderSeconds_ += Now() - t0;
  }
  window_->PollEvents(playerInput_);
  if (screenshotKey_) {
    screenshotKey_ = false;
    char stamp[32] = {};
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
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
