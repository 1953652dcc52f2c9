#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/KeyCode.h"

struct SDL_Window;
union SDL_Event;

namespace tv {

// The game's window: SDL2 with an OpenGL 3.3 core context (loaded through libepoxy), vsync on.
// PollEvents feeds the engine's Input (keys, the mouse as finger 0 as well as a mouse, real touch
// fingers, game controllers) and turns window events into the application's life cycle: hidden
// or minimised is a pause, shown or restored again a resume (focus alone is neither), closing asks
// to quit. F11 (or Alt+Enter) toggles full screen.
class GameWindow {
 public:
  struct Options {
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool vsync = true;
    bool hidden = false;  // created unmapped (tests show it themselves)
  };

  // Null, with the reason in `why`, when there is no display or no GL 3.3 context.
  static std::unique_ptr<GameWindow> Open(const Options& options, std::string& why);
  ~GameWindow();
  GameWindow(const GameWindow&) = delete;
  GameWindow& operator=(const GameWindow&) = delete;

  // Reads every pending event. `feedInput` false keeps the player's devices out of the game (a
  // QA script drives it) while the window still reacts to closing, hiding and resizing.
  void PollEvents(bool feedInput = true);
  // Called for every key that goes down (the screenshot key), before the game hears it.
  void SetKeyHandler(std::function<void(KeyCode)> onKeyDown) { onKeyDown_ = std::move(onKeyDown); }
  void Swap();
  // Sees every event first (the developer overlay); true keeps the event from the game.
  void SetEventObserver(std::function<bool(const SDL_Event&)> f) { observer_ = std::move(f); }
  void* glContext() const { return gl_; }

  bool closeRequested() const { return closeRequested_; }
  // Minimised or hidden: the game is paused and nothing is drawn.
  bool paused() const { return paused_; }
  int drawableWidth() const { return drawW_; }
  int drawableHeight() const { return drawH_; }
  bool fullscreen() const { return fullscreen_; }
  void SetFullscreen(bool on);
  void ToggleFullscreen() { SetFullscreen(!fullscreen_); }
  void Show();
  void Hide();
  SDL_Window* sdl() const { return window_; }
  // The GL renderer's name, for the start-up line.
  std::string glRenderer() const;

  // The game controllers together (hot-plugged ones included): the strongest stick or trigger
  // wins. Sticks -1..1, triggers 0..1.
  struct Pad {
    float steer = 0, gas = 0, brake = 0;
    bool handbrake = false, boost = false;
    int connected = 0;
  };
  const Pad& pad() const { return pad_; }

  // Events from outside (tests push SDL events through SDL's own queue instead when they can).
  void HandleEvent(const SDL_Event& e, bool feedInput);

 private:
  GameWindow() = default;
  void UpdateSize();
  void SetPaused(bool paused);
  int FingerFor(long long touchId, long long fingerId, bool create);

  SDL_Window* window_ = nullptr;
  void* gl_ = nullptr;
  int drawW_ = 0, drawH_ = 0;
  int winW_ = 0, winH_ = 0;
  int windowedW_ = 0, windowedH_ = 0;  // the size to go back to after full screen
  bool fullscreen_ = false;
  bool closeRequested_ = false;
  bool paused_ = false;
  bool mouseDown_ = false;
  std::function<void(KeyCode)> onKeyDown_;
  std::function<bool(const SDL_Event&)> observer_;
  struct Finger {
    long long touch, finger;
    int id;
  };
  std::vector<Finger> fingers_;
  std::vector<void*> controllers_;
  Pad pad_;
  void ReadPads();
};

// SDL key symbol to the engine's key; KeyCode::None for keys the game has no name for.
KeyCode KeyFromSdl(int sdlKey);

}  // namespace tv
