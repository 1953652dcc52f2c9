#pragma once

namespace tv {

// Splits a frame's time into update, physics and render: the physics step is timed by two
// world services on either side of it; render is what the window's draw and swap take; update
// is the rest of the frame.
class FrameTimer {
 public:
  void BeginFrame();   // before the frame (installs the services in a new world)
  void RenderBegan();  // the render step starts
  void RenderEnded();  // the picture is on screen
  void EndFrame();     // after the frame
  double update() const { return update_; }
  double physics() const { return physics_; }
  double render() const { return render_; }

 private:
  double start_ = 0, renderStart_ = 0, renderSum_ = 0;
  double update_ = 0, physics_ = 0, render_ = 0;
};

}  // namespace tv
