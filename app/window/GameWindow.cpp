/*
 * Owns the SDL window, its OpenGL context and the connected game controllers, and translates SDL
 * events into the engine's Input. Open sets everything up; after that PollEvents, called once a
 * frame, drains the event queue through HandleEvent and then samples the controllers. UpdateSize
 * keeps the window and drawable sizes that HandleEvent needs to place pointers. Window events are
 * handled even when input is not fed to the game.
 */
#include "app/window/GameWindow.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/io/Application.h"
#include "engine/io/Debug.h"
#include "engine/ui/Canvas.h"

namespace tv {

// Letters, digits and function keys are mapped by offset, which needs both enums to run in
// sequence: SDLK_c is SDLK_a + 2 and becomes KeyCode::A + 2. Keys without a match give None, which
// HandleEvent drops.
KeyCode KeyFromSdl(int k) {
  if (k >= SDLK_a && k <= SDLK_z)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + k - SDLK_a);
  if (k >= SDLK_0 && k <= SDLK_9)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + k - SDLK_0);
  if (k >= SDLK_F1 && k <= SDLK_F12)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + k - SDLK_F1);
  switch (k) {
    case SDLK_BACKSPACE:
      return KeyCode::Backspace;
    case SDLK_TAB:
      return KeyCode::Tab;
    case SDLK_RETURN:
      return KeyCode::Return;
    case SDLK_ESCAPE:
      return KeyCode::Escape;
    case SDLK_AC_BACK:
      return KeyCode::Escape;  // a phone's back button
    case SDLK_SPACE:
      return KeyCode::Space;
    case SDLK_DELETE:
      return KeyCode::Delete;
    case SDLK_UP:
      return KeyCode::UpArrow;
    case SDLK_DOWN:
      return KeyCode::DownArrow;
    case SDLK_RIGHT:
      return KeyCode::RightArrow;
    case SDLK_LEFT:
      return KeyCode::LeftArrow;
    case SDLK_RSHIFT:
      return KeyCode::RightShift;
    case SDLK_LSHIFT:
      return KeyCode::LeftShift;
    case SDLK_RCTRL:
      return KeyCode::RightControl;
    case SDLK_LCTRL:
      return KeyCode::LeftControl;
    case SDLK_RALT:
      return KeyCode::RightAlt;
    case SDLK_LALT:
      return KeyCode::LeftAlt;
    default:
      return KeyCode::None;
  }
}

// Returns null with the reason in why when a needed step fails; missing controller support is only
// logged. The order matters: hints before the subsystems start, GL attributes before the window,
// the window before its context.
std::unique_ptr<GameWindow> GameWindow::Open(const Options& o, std::string& why) {
  // Without a display server SDL may still try the console's graphics device; the game runs
  // headless instead, unless a driver is asked for by name.
  const auto set = [](const char* v) { return std::getenv(v) && *std::getenv(v); };
  // A variable that is set but empty counts as not set.
  if (!set("DISPLAY") && !set("WAYLAND_DISPLAY") && !set("SDL_VIDEODRIVER")) {
    why = "DISPLAY is not set";
    return nullptr;
  }
  // Touches stay touches and the mouse stays the mouse: no synthetic copies either way.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  // A full-screen window stays up when another window gets the focus.
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  // SDL then leaves SIGINT and SIGTERM alone instead of turning them into quit events.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    why = SDL_GetError();
    return nullptr;
  }
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
    Debug::Log(fmt::format("No game controller support: {}", SDL_GetError()));

  // SDL reads these attributes when it creates the window and context, so later changes would not
  // reach them.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);

  std::unique_ptr<GameWindow> w(new GameWindow());
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (o.hidden) flags |= SDL_WINDOW_HIDDEN;
  if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  w->window_ = SDL_CreateWindow("Tarvolo", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                std::max(1, o.width), std::max(1, o.height), flags);
  if (!w->window_) {
    why = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_VIDEO);
    return nullptr;
  }
  w->fullscreen_ = o.fullscreen;
  // Kept even when starting in full screen, so SetFullscreen(false) has a size to go back to.
  w->windowedW_ = std::max(1, o.width);
  w->windowedH_ = std::max(1, o.height);
  // Set directly and not through SetPaused, so opening the window sends no pause notice.
  w->paused_ = false;
  w->gl_ = SDL_GL_CreateContext(w->window_);
  if (!w->gl_) {
    why = fmt::format("no OpenGL 3.3 core context: {}", SDL_GetError());
    return nullptr;  // the destructor closes the window
  }
  // The version is major times 10 plus minor: 3.3 reads as 33, and 2.1 as 21 is refused. It needs
  // a current context, which SDL_GL_CreateContext has just provided.
  if (epoxy_gl_version() < 33) {
    why =
        fmt::format("OpenGL {}.{} is below 3.3", epoxy_gl_version() / 10, epoxy_gl_version() % 10);
    return nullptr;
  }
  // Vsync paces the frames where the display has it; the loop also caps at 60 FPS.
  if (o.vsync && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
  // Set explicitly even for "off", as the driver's default interval may differ.
  if (!o.vsync) SDL_GL_SetSwapInterval(0);
  // Gives the canvases their screen size before any resize event arrives.
  w->UpdateSize();
  return w;
}

// Controllers close before their subsystem ends, and the context goes before its window. The null
// checks let this clean up after an Open that stopped halfway.
GameWindow::~GameWindow() {
  for (void* c : controllers_) SDL_GameControllerClose(static_cast<SDL_GameController*>(c));
  if (gl_) SDL_GL_DeleteContext(gl_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_VIDEO);
}

std::string GameWindow::glRenderer() const {
  const auto* r = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  const auto* v = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  return fmt::format("{} ({})", r ? r : "?", v ? v : "?");
}

// On a high-DPI display the two sizes differ, for example a 1280 wide window with 2560 pixels to
// draw. An empty drawable is not passed on, so the canvases keep their last real size.
void GameWindow::UpdateSize() {
  SDL_GL_GetDrawableSize(window_, &drawW_, &drawH_);
  SDL_GetWindowSize(window_, &winW_, &winH_);
  if (drawW_ > 0 && drawH_ > 0) Canvas::SetScreenSize(drawW_, drawH_);
}

void GameWindow::SetFullscreen(bool on) {
  if (on == fullscreen_) return;
  // Taken before the switch, since afterwards the window has the desktop's size.
  if (on) SDL_GetWindowSize(window_, &windowedW_, &windowedH_);
  // On failure fullscreen_ keeps its old value, so a later call tries again.
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    Debug::LogError(fmt::format("Full screen switch failed: {}", SDL_GetError()));
    return;
  }
  // Not every window manager (or none, under Xvfb) gives the old size back by itself.
  if (!on && windowedW_ > 0) SDL_SetWindowSize(window_, windowedW_, windowedH_);
  fullscreen_ = on;
  UpdateSize();
}

void GameWindow::Show() { SDL_ShowWindow(window_); }
void GameWindow::Hide() { SDL_HideWindow(window_); }
void GameWindow::Swap() { SDL_GL_SwapWindow(window_); }

// Only a real change is passed on: a window that is minimized and then hidden sends one notice.
void GameWindow::SetPaused(bool paused) {
  if (paused_ == paused) return;
  paused_ = paused;
  Application::NotifyPause(paused);
}

// Gives an SDL touch the small number the game knows it by, or -1 for an unknown touch when create
// is false. A touch keeps its number until it lifts: with 1 and 2 down, lifting 1 makes the next
// touch 1 again.
int GameWindow::FingerFor(long long touch, long long finger, bool create) {
  for (const Finger& f : fingers_)
    if (f.touch == touch && f.finger == finger) return f.id;
  if (!create) return -1;
  // Finger 0 is the mouse; touches take the lowest free number above it.
  int id = 1;
  while (std::any_of(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.id == id; }))
    ++id;
  fingers_.push_back({touch, finger, id});
  return id;
}

// The observer is asked only while input is fed. An event it claims still goes through
// HandleEvent, with feeding off, so closing and resizing keep working. Controllers are read last,
// to include those just connected.
void GameWindow::PollEvents(bool feedInput) {
  SDL_Event e;
  while (SDL_PollEvent(&e)) HandleEvent(e, feedInput && !(observer_ && observer_(e)));
  ReadPads();
}

// With feedInput false nothing reaches Input, yet window events, the full-screen keys, the key
// handler and controller connections still work.
void GameWindow::HandleEvent(const SDL_Event& e, bool feedInput) {
  // Screen points run from the lower left in drawable pixels.
  const auto toScreen = [&](float x, float y) {
    // Mouse events come in window units from the top left. With a 1280x720 window and a 2560x1440
    // drawable, (100, 50) becomes (200, 1340).
    const float sx = winW_ > 0 ? static_cast<float>(drawW_) / winW_ : 1.0f;
    const float sy = winH_ > 0 ? static_cast<float>(drawH_) / winH_ : 1.0f;
    return Vector2(x * sx, static_cast<float>(drawH_) - y * sy);
  };
  switch (e.type) {
    case SDL_QUIT:
      closeRequested_ = true;
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          closeRequested_ = true;
          break;
        case SDL_WINDOWEVENT_HIDDEN:
        case SDL_WINDOWEVENT_MINIMIZED:
          SetPaused(true);
          break;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
          SetPaused(false);
          break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
          UpdateSize();
          break;
        default:
          break;
      }
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // A held key counts as one press; the system's auto-repeat is dropped.
      if (e.key.repeat) break;
      const bool down = e.type == SDL_KEYDOWN;
      // F11 and Alt+Return belong to the window, so their press reaches neither the key handler
      // nor the game.
      if (down && (e.key.keysym.sym == SDLK_F11 ||
                   (e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT)))) {
        ToggleFullscreen();
        break;
      }
      const KeyCode k = KeyFromSdl(e.key.keysym.sym);
      if (k == KeyCode::None) break;
      // Called whatever feedInput says, so the view's F3 and F12 also work while a script plays.
      if (down && onKeyDown_) onKeyDown_(k);
      if (feedInput) Input::FeedKey(k, down);
      break;
    }
    case SDL_MOUSEMOTION:
      // Mouse events made from touches are skipped, as the finger events below already bring them.
      if (!feedInput || e.motion.which == SDL_TOUCH_MOUSEID) break;
      Input::FeedMousePosition(
          toScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
      // Finger 0 exists only while the left button is down; plain hovering moves just the mouse.
      if (mouseDown_)
        Input::FeedTouchMove(
            0, toScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (!feedInput || e.button.which == SDL_TOUCH_MOUSEID) break;
      const bool down = e.type == SDL_MOUSEBUTTONDOWN;
      // The engine's numbers are 0 left, 1 right, 2 middle; further buttons give -1 and are
      // ignored.
      const int button = e.button.button == SDL_BUTTON_LEFT     ? 0
                         : e.button.button == SDL_BUTTON_RIGHT  ? 1
                         : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                                : -1;
      if (button < 0) break;
      const Vector2 p = toScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
      // Position before button, so the press counts at the point where it happened.
      Input::FeedMousePosition(p);
      Input::FeedMouseButton(button, down);
      // The left button is a finger, as the game was made for touch screens.
      if (button == 0 && down != mouseDown_) {
        // Tracking the state keeps finger 0's downs and ups in pairs: a release whose press was
        // not fed, say because the observer claimed it, sends no touch-up.
        mouseDown_ = down;
        if (down)
          Input::FeedTouchDown(0, p);
        else
          Input::FeedTouchUp(0, p);
      }
      break;
    }
    case SDL_MOUSEWHEEL:
      if (feedInput) Input::FeedScroll({e.wheel.preciseX, e.wheel.preciseY});
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      if (!feedInput) break;
      // Finger positions are fractions of the window from the top left, so they scale by the
      // drawable size alone: (0.25, 0.25) on 1920x1080 is (480, 810).
      const Vector2 p{e.tfinger.x * static_cast<float>(drawW_),
                      (1.0f - e.tfinger.y) * static_cast<float>(drawH_)};
      // Only a touch-down may create a number. Moves and lifts of a finger that went down while
      // input was off get -1 and are dropped.
      const int id = FingerFor(e.tfinger.touchId, e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
      if (id < 0) break;
      Input::SetTouchSupported(true);
      if (e.type == SDL_FINGERDOWN) {
        Input::FeedTouchDown(id, p);
      } else if (e.type == SDL_FINGERMOTION) {
        Input::FeedTouchMove(id, p);
      } else {
        Input::FeedTouchUp(id, p);
        // Frees the number for the next touch, after the touch-up has used it.
        std::erase_if(fingers_, [&](const Finger& f) { return f.id == id; });
      }
      break;
    }
    case SDL_CONTROLLERDEVICEADDED:
      // Here "which" is a device index, as opening needs; in the removal event below it is an
      // instance id. SDL also sends this event for controllers plugged in before the start.
      if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which)) {
        controllers_.push_back(c);
        Debug::Log(fmt::format("Game controller connected: {}", SDL_GameControllerName(c)));
      }
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      std::erase_if(controllers_, [&](void* p) {
        auto* c = static_cast<SDL_GameController*>(p);
        // Compares instance ids, which stay with a controller while device indexes shift as others
        // come and go.
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)) != e.cdevice.which)
          return false;
        SDL_GameControllerClose(c);
        Debug::Log("Game controller disconnected");
        return true;
      });
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      if (!feedInput) break;
      // Buttons that mean a key of the keyboard: the menu/back buttons and the camera switch.
      KeyCode k = KeyCode::None;
      switch (e.cbutton.button) {
        case SDL_CONTROLLER_BUTTON_START:
          k = KeyCode::Escape;
          break;
        case SDL_CONTROLLER_BUTTON_BACK:
          k = KeyCode::Escape;
          break;
        case SDL_CONTROLLER_BUTTON_Y:
          // The key DesktopControls reads for the next camera view.
          k = KeyCode::C;
          break;
        case SDL_CONTROLLER_BUTTON_X:
          k = KeyCode::E;
          break;
        default:
          break;
      }
      // Press and release are both passed on, so the key is held as long as the button.
      if (k != KeyCode::None) Input::FeedKey(k, e.type == SDL_CONTROLLERBUTTONDOWN);
      break;
    }
    default:
      break;
  }
}

// Merges the connected controllers into one Pad, the strongest value of each control winning. It
// starts from a fresh Pad every time, so a released button or an unplugged controller leaves
// nothing behind.
void GameWindow::ReadPads() {
  Pad p;
  p.connected = static_cast<int>(controllers_.size());
  const auto axis = [](SDL_GameController* c, SDL_GameControllerAxis a) {
    // Raw values run from -32768 to 32767, so the lowest falls just under -1 and needs the clamp.
    // 3000 gives 0.09 and reads as 0; 16384 gives 0.5 and passes unchanged.
    const float v = SDL_GameControllerGetAxis(c, a) / 32767.0f;
    return std::abs(v) < 0.12f ? 0.0f : std::clamp(v, -1.0f, 1.0f);  // dead zone
  };
  // Compares by size but keeps the sign: 0.3 against -0.7 gives -0.7.
  const auto stronger = [](float a, float b) { return std::abs(b) > std::abs(a) ? b : a; };
  for (void* raw : controllers_) {
    auto* c = static_cast<SDL_GameController*>(raw);
    p.steer = stronger(p.steer, axis(c, SDL_CONTROLLER_AXIS_LEFTX));
    p.gas = std::max(p.gas, axis(c, SDL_CONTROLLER_AXIS_TRIGGERRIGHT));
    p.brake = std::max(p.brake, axis(c, SDL_CONTROLLER_AXIS_TRIGGERLEFT));
    // SDL's stick axis is negative upwards, so pushing up to -0.6 gives 0.6 gas, which beats a
    // trigger at 0.3. Pulling down brakes in the same way.
    p.gas = std::max(p.gas, -std::min(0.0f, axis(c, SDL_CONTROLLER_AXIS_LEFTY)));
    p.brake = std::max(p.brake, std::max(0.0f, axis(c, SDL_CONTROLLER_AXIS_LEFTY)));
    p.handbrake = p.handbrake || SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_A);
    p.boost = p.boost || SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_B) ||
              SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
  }
  pad_ = p;
}

}  // namespace tv
