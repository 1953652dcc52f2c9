#pragma once

namespace tv {

class World;

// Splits a frame's time into update, physics and render: the frame starts with the world's
// input phase, the physics step is timed by two world services on either side of it; render is
// what the window's draw and swap take; update is the rest of the frame.
class FrameTimer {
 public:
  // Puts the timing services into a world (once; a new world gets them on its first render).
  void Install(World& world);
  void RenderBegan();  // the render step starts
  void RenderEnded();  // the picture is on screen
  void EndFrame();     // after the frame
  double update() const { return update_; }
  double physics() const { return physics_; }
  double render() const { return render_; }

 private:
  double renderStart_ = 0, renderSum_ = 0;
  double update_ = 0, physics_ = 0, render_ = 0;
};

}  // namespace tv
