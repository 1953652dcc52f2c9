#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "app/audio/AudioOutput.h"
#include "app/overlay/DevOverlay.h"
#include "app/overlay/FrameTimer.h"
#include "app/render/GlRenderer.h"
#include "app/ui/UiPointer.h"
#include "app/ui/UiRenderer.h"
#include "app/window/DesktopControls.h"
#include "app/window/GameWindow.h"

namespace tv {

class HeadlessRunner;

// The window, its renderer and the desktop controls, plugged into a runner: every frame of the
// runner's worlds is drawn (step 6 of the frame), then shown, then the window's events are read.
// F12 saves a screenshot into the data folder's "screenshots" folder; F3 shows the developer
// overlay. The canvases, the sound and the overlay ride on the same frame.
class GameView {
 public:
  // Null, with the reason, when no window with a GL 3.3 context can be had.
  static std::unique_ptr<GameView> Open(const GameWindow::Options& options, std::string& why);

  // `playerInput` false: a script drives the game, the player's keys and mouse stay out of it.
  void Attach(HeadlessRunner& runner, bool playerInput);

  GameWindow& window() { return *window_; }
  GlRenderer& renderer() { return renderer_; }
  UiRenderer& ui() { return ui_; }
  AudioOutput& audio() { return audio_; }
  DevOverlay& overlay() { return overlay_; }
  const FrameTimer& timer() const { return timer_; }
  // The picture of the last frame drawn.
  bool Screenshot(const std::filesystem::path& file, std::string& why);
  // Seconds the last frame spent drawing and showing the picture.
  double lastRenderSeconds() const { return renderSeconds_; }

 private:
  GameView() = default;
  void AfterFrame();

  std::unique_ptr<GameWindow> window_;
  GlRenderer renderer_;
  UiRenderer ui_;
  UiPointer pointer_;
  AudioOutput audio_;
  DevOverlay overlay_;
  FrameTimer timer_;
  DesktopControls controls_;
  bool playerInput_ = true;
  bool screenshotKey_ = false;
  bool drewThisFrame_ = false;
  double renderSeconds_ = 0;
  int shots_ = 0;
};

}  // namespace tv
