#pragma once
#include <array>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

struct SDL_Window;
union SDL_Event;

namespace tv {

class World;
class GameObject;

// The developer's overlay (Dear ImGui), never part of the game's own UI: F3 shows it. A graph of
// the last frames' time split into update, physics and render; the loaded scenes' object tree;
// the selected object's components with every registered field, edited live through the
// registry (the same names scene files and QA scripts use).
class DevOverlay {
 public:
  DevOverlay() = default;
  ~DevOverlay();
  DevOverlay(const DevOverlay&) = delete;
  DevOverlay& operator=(const DevOverlay&) = delete;

  bool Init(SDL_Window* window, void* glContext);
  void Toggle() { shown_ = !shown_; }
  bool shown() const { return shown_; }
  // True when the overlay takes the event (the pointer or keyboard is on it).
  bool Event(const SDL_Event& e);

  // Seconds of the last frame in each part.
  void Record(double update, double physics, double render);
  // Draws into the bound framebuffer.
  void Render(World& world, int width, int height);

  void Select(GameObject* go) { selected_ = go; }
  GameObject* selected() const { return selected_.get(); }
  // Sets a registered field of a component of the selected object from text, as the overlay's
  // editor does; false when there is no such field or the text does not fit it.
  static bool SetField(GameObject* go, const std::string& component, const std::string& field,
                       const std::string& text);

  static constexpr int kFrames = 120;

 private:
  void Tree(GameObject* go);
  void Fields();
  bool ready_ = false;
  bool shown_ = false;
  Ref<GameObject> selected_;
  std::array<float, kFrames> update_{}, physics_{}, render_{};
  int next_ = 0;
};

}  // namespace tv
