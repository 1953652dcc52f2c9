#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/MathTypes.h"

namespace tv {

class World;
class Camera;
class GameObject;
struct MeshData;

// The forward renderer of the 3D scene on OpenGL 3.3 core. Per frame, for every enabled camera in
// depth order: a sky (or the camera's clear colour), a shadow map of the scene's directional light
// (a sun from above when the scene has none), lit opaque meshes, then transparent ones, particles
// and trails, with distance fog up to the far clip plane. A PostProcessing component that is on
// adds bloom and a vignette. The finished picture stays in an off-screen image until the next
// frame, so a screenshot can be read at any time between frames.
//
// What is drawn: MeshRenderer + MeshFilter (a MeshLibrary name; an unknown name draws nothing and
// is logged once), ParticleSystem, TrailRenderer, and for objects whose whole subtree has no
// renderer, their colliders: a car's box (a body with a wheel collider below it) as a car body with
// cabin and lamps, wheel colliders as wheels that turn and steer, a walking character's capsule as
// a person, other boxes, spheres and capsules as themselves (static ones with a ground grid).
// Triggers are never drawn.
class GlRenderer {
 public:
  GlRenderer();
  ~GlRenderer();
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  // Needs the window's context current. False with the reason when shaders do not build.
  bool Init(std::string& why);
  // Draws the loaded scenes into the picture and onto the window's back buffer.
  void Render(World& world, int width, int height);
  // The last picture as a PNG.
  bool SaveScreenshot(const std::filesystem::path& file, std::string& why) const;
  // The last picture, RGB rows from the top.
  std::vector<uint8_t> ReadPixels(int& width, int& height) const;

  // Drawn over the finished 3D picture with its framebuffer bound (the UI back end).
  void SetOverlay(std::function<void(int width, int height)> f) { overlay_ = std::move(f); }

  struct Stats {
    long frames = 0;  // pictures drawn so far
    int cameras = 0;
    int drawCalls = 0;
    int triangles = 0;
    int particles = 0;
    bool postProcessing = false;
    int glErrors = 0;  // raised by the driver during the last frame (each kind logged once)
  };
  const Stats& stats() const { return stats_; }

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
  Stats stats_;
  std::function<void(int, int)> overlay_;
};

}  // namespace tv
