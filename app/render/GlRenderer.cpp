/*
 * Draws a world with OpenGL 3.3: it turns the active objects into a flat list of meshes once a
 * frame, then draws that list for each camera with shadows, sky, particles and trails. Init must
 * succeed before Render, since it makes the programs and the shadow map. Render gathers items,
 * particles and lights first, draws the cameras that feed textures before the others, then adds
 * bloom, vignette and overlay and copies the picture to the window. GPU meshes, textures and
 * particle clouds are kept in Impl between frames, while the item list is rebuilt. ReadPixels and
 * SaveScreenshot read the picture the last Render left. Everything but the file writing needs the
 * GL context current.
 */
#include "app/render/GlRenderer.h"

#include "app/render/GlProgram.h"

#include <epoxy/gl.h>
#include <fmt/format.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <random>

#include "app/render/GlShaders.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/io/Debug.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"
#include "platform/character/ThirdPersonCharacter.h"
#include "platform/packages/PostProcessing.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/TyreSmoke.h"
#include "platform/vehicle/WheelCollider.h"

namespace tv {
namespace {

// Used both for the texture's size and for the world size of one shadow texel, so the two stay in
// step.
constexpr int kShadowSize = 1024;
// A cap for each cloud, on top of the particle system's own maxParticles; tyre smoke has only this
// one.
constexpr size_t kMaxParticles = 6000;
constexpr size_t kMaxLocalLights = 8;  // as the lit shader's arrays

// A mesh on the GPU. `count` is the number of indices, not of triangles, as glDrawElements wants
// it.
struct GpuMesh {
  GLuint vao = 0, vbo = 0, ebo = 0;
  GLsizei count = 0;
};

// A linked program and its uniform setters. glUniform calls write to the program in use, so
// glUseProgram must have been called with this `id` before any setter; otherwise the value lands
// in another program at a location that belongs to this one.
struct Program {
  GLuint id = 0;
  // Filled on first use from const setters, hence mutable. The locations hold for this `id` only.
  mutable std::unordered_map<std::string, GLint> locations;
  GLint U(const char* name) const {
    auto it = locations.find(name);
    if (it != locations.end()) return it->second;
    // A name the shader lacks, or one the driver dropped as unused, gives -1. That is cached as
    // well, and glUniform ignores location -1, so setting such a uniform does nothing and raises
    // no error.
    const GLint l = glGetUniformLocation(id, name);
    locations.emplace(name, l);
    return l;
  }
  void Mat4(const char* n, const glm::mat4& m) const {
    glUniformMatrix4fv(U(n), 1, GL_FALSE, glm::value_ptr(m));
  }
  void Vec3(const char* n, const glm::vec3& v) const { glUniform3fv(U(n), 1, glm::value_ptr(v)); }
  void Vec4(const char* n, const glm::vec4& v) const { glUniform4fv(U(n), 1, glm::value_ptr(v)); }
  void F(const char* n, float v) const { glUniform1f(U(n), v); }
  void I(const char* n, int v) const { glUniform1i(U(n), v); }
};

bool MakeProgram(Program& p, const std::string& vs, const std::string& fs, std::string& why) {
  p.id = LinkGlProgram(vs, fs, why);
  return p.id != 0;
}

// An offscreen picture: a colour texture that later passes can sample, with an optional depth
// buffer that can only be tested against. Copies share the same GL names, so Release on one would
// leave the others with dead names.
struct RenderTarget {
  GLuint fbo = 0, color = 0, depth = 0;
  int w = 0, h = 0;
  // Zeroing the names and the size makes a second Release harmless and forces the next Ensure to
  // build everything again.
  void Release() {
    if (fbo) glDeleteFramebuffers(1, &fbo);
    if (color) glDeleteTextures(1, &color);
    if (depth) glDeleteRenderbuffers(1, &depth);
    fbo = color = depth = 0;
    w = h = 0;
  }
  // Makes the target at this size, or leaves it alone when the size is unchanged. Only the size is
  // compared, so a given target must be asked for with the same format and depth choice each time.
  // A resize gives new GL names: whoever keeps `color` must fetch it again afterwards. When it
  // builds, it leaves the new framebuffer bound.
  void Ensure(int width, int height, GLenum internal, GLenum type, bool withDepth) {
    if (w == width && h == height && fbo) return;
    Release();
    w = width;
    h = height;
    glGenTextures(1, &color);
    glBindTexture(GL_TEXTURE_2D, color);
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(internal), w, h, 0, GL_RGBA, type, nullptr);
    // There is one mip level only, and the default minifying filter would ask for more and make
    // the texture incomplete. Clamping keeps the blur from pulling in colour from the opposite
    // edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
    if (withDepth) {
      glGenRenderbuffers(1, &depth);
      glBindRenderbuffer(GL_RENDERBUFFER, depth);
      glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    }
  }
};

// One mesh to draw, with its surface.
struct DrawItem {
  // Points into Impl's `meshes`; an unordered_map keeps its elements in place when it grows, so
  // meshes uploaded later in the frame do not move it.
  const GpuMesh* mesh = nullptr;
  glm::mat4 model{1};
  Vector3 centre{0};
  float radius = 0;
  int layer = 0;
  Color color = Color::white();
  Vector3 emission{0};
  float metallic = 0, gloss = 0.5f;
  // Texture scale in x and y, offset in z and w, as SurfaceFrom packs them.
  glm::vec4 uvST{1, 1, 0, 0};
  GLuint texture = 0;
  bool worldGrid = false;
  bool castShadow = true;
  bool transparent = false;
};

// `age` runs from 0 up to `life`, both in seconds; the ratio of the two drives size and fade when
// the sprite is built.
struct Particle {
  Vector3 position, velocity;
  float age = 0, life = 1, size = 1;
  Color color;
};

// The live particles of one ParticleSystem or TyreSmoke, kept from frame to frame under that
// component's Key.
struct ParticleCloud {
  std::vector<Particle> particles;
  float carry = 0;  // emission owed from the frames before
  bool seen = false;
  bool soft = true;
};

// One corner of a sprite or ribbon, uploaded as it lies in memory. Init describes these three
// members to GL as 3, 2 and 4 floats, so a change here needs the same change there.
struct FxVertex {
  Vector3 p;
  Vector2 uv;
  Color c;
};

// Packs the handle into one number, slot in the high half and gen in the low: slot 3 with gen 2
// gives 0x0000000300000002. An object with the same slot but another gen therefore gets another
// key and does not inherit the old one's particles.
uint64_t Key(const Object* o) {
  const ObjectHandle h = o->handle();
  return (static_cast<uint64_t>(h.slot) << 32) | h.gen;
}

// Scale is applied first, then rotation, then translation. Built from these three parts, the
// matrix holds no shear.
glm::mat4 WorldMatrix(const Transform* t) {
  glm::mat4 m = glm::translate(glm::mat4(1), t->position());
  m *= glm::mat4_cast(t->rotation());
  return glm::scale(m, t->lossyScale());
}

Vector3 ToV3(const Color& c) { return {c.r, c.g, c.b}; }

const Color kTrafficPaint[] = {{0.92f, 0.92f, 0.9f}, {0.1f, 0.25f, 0.65f}, {0.95f, 0.75f, 0.1f},
                               {0.6f, 0.62f, 0.66f}, {0.1f, 0.45f, 0.2f},  {0.08f, 0.08f, 0.09f},
                               {0.55f, 0.1f, 0.45f}};

}  // namespace

// The renderer's whole state. Programs, targets, meshes, textures and clouds live on between
// frames; the items and the light are gathered again in each Render, and the trail vertices and
// lightViewProj are redone for a camera at a time.
struct GlRenderer::Impl {
  Program lit, depth, sky, fx, bright, blur, composite;
  GLuint emptyVao = 0;
  GLuint fxVao = 0, fxVbo = 0;
  GLuint shadowFbo = 0, shadowTex = 0;
  RenderTarget scene, finalImage, bloomA, bloomB;
  // The pictures of cameras that draw into a texture, by the texture's name.
  std::map<std::string, RenderTarget> camTargets;
  // Keyed by the address of the mesh data, so that data must stay where it is and unchanged: an
  // edit in place would not reach the GPU.
  std::unordered_map<const MeshData*, GpuMesh> meshes;
  // Holds the drawn patterns, 0 for names that are unknown, and the colour textures of
  // `camTargets`, which that map owns.
  std::map<std::string, GLuint> textures;
  std::unordered_set<std::string> reported;
  std::unordered_map<uint64_t, ParticleCloud> clouds;
  // A fixed seed, so the particle jitter follows the same sequence in each run.
  std::mt19937 rng{12345};

  std::vector<DrawItem> items;
  std::vector<FxVertex> trailVerts;
  int width = 0, height = 0;

  // The frame's light.
  Vector3 lightDir = glm::normalize(Vector3(0.35f, -0.8f, 0.45f));
  Vector3 lightColor{1.1f, 1.05f, 0.95f};
  // Point and spot lights (lamps, neon): the nearest few to the camera light the meshes.
  struct LocalLight {
    Vector3 position, direction, color;
    float range, cosOuter;  // cosOuter -2: a point light
  };
  std::vector<LocalLight> locals;
  bool shadows = true;
  float shadowStrength = 0.85f;
  glm::mat4 lightViewProj{1};

  // Sky colours.
  const Vector3 skyTop{0.22f, 0.45f, 0.85f}, skyHorizon{0.72f, 0.82f, 0.93f},
      ground{0.33f, 0.34f, 0.3f};

  // The text itself is the key, so a message with another owner or mesh name is logged separately,
  // while one repeated every frame appears once.
  void ReportOnce(const std::string& what) {
    if (reported.insert(what).second) Debug::Log(what);
  }

  // Gives the GPU copy of a named mesh, uploading it the first time it is asked for. Null for an
  // empty name, silently, and for an unknown one, with a single log line; callers then draw
  // nothing.
  const GpuMesh* Mesh(const std::string& name, const std::string& owner) {
    if (name.empty()) return nullptr;
    const MeshData* d = MeshLibrary::Get(name);
    if (!d) {
      ReportOnce(fmt::format("Renderer: {} names the mesh \"{}\", which is not known; not drawn",
                             owner, name));
      return nullptr;
    }
    auto it = meshes.find(d);
    if (it != meshes.end()) return &it->second;
    GpuMesh g;
    std::vector<float> v;
    v.reserve(d->positions.size() * 12);
    for (size_t i = 0; i < d->positions.size(); ++i) {
      // Each position needs a normal at the same index. UVs and colours may be shorter or absent:
      // the rest get (0, 0) and white, which leaves the material's colour as it is.
      const Vector3 p = d->positions[i], n = d->normals[i];
      const Vector2 uv = i < d->uvs.size() ? d->uvs[i] : Vector2(0);
      const Color c = i < d->colors.size() ? d->colors[i] : Color::white();
      v.insert(v.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y, c.r, c.g, c.b, c.a});
    }
    glGenVertexArrays(1, &g.vao);
    glBindVertexArray(g.vao);
    glGenBuffers(1, &g.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(float)), v.data(),
                 GL_STATIC_DRAW);
    glGenBuffers(1, &g.ebo);
    // The vertex array remembers its index buffer, so this bind must come while g.vao is bound,
    // and g.vao is unbound before anything else can replace it.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(d->indices.size() * sizeof(uint32_t)), d->indices.data(),
                 GL_STATIC_DRAW);
    const GLsizei stride = 12 * sizeof(float);
    // Position, normal, UV and colour, twelve floats in all, starting at floats 0, 3, 6 and 8. The
    // order must match the insert above and the attribute locations of the shaders.
    const int sizes[] = {3, 3, 2, 4};
    size_t offset = 0;
    for (GLuint a = 0; a < 4; ++a) {
      glEnableVertexAttribArray(a);
      glVertexAttribPointer(a, sizes[a], GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<void*>(offset * sizeof(float)));
      offset += static_cast<size_t>(sizes[a]);
    }
    glBindVertexArray(0);
    g.count = static_cast<GLsizei>(d->indices.size());
    return &(meshes[d] = g);
  }

  // Textures are ours: a few patterns by name. Empty is none; an unknown name draws plain.
  GLuint Texture(const std::string& name) {
    if (name.empty()) return 0;
    // Camera pictures are found here too, as Render enters them under their texture name before
    // any material is read.
    if (auto it = textures.find(name); it != textures.end()) return it->second;
    constexpr int kSize = 128;
    std::vector<uint8_t> px(kSize * kSize * 4, 255);
    // Seeded on each call, so a noise pattern comes out the same whenever it is made.
    std::mt19937 noise(7);
    bool known = true;
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        uint8_t* p = &px[static_cast<size_t>((y * kSize + x) * 4)];
        uint8_t v = 255;
        if (name == "Checker")
          v = ((x / 16 + y / 16) % 2) ? 255 : 90;
        else if (name == "Grid")
          v = (x % 32 < 2 || y % 32 < 2) ? 60 : 255;
        else if (name == "Stripes")
          v = ((x + y) / 16) % 2 ? 255 : 60;
        else if (name == "Noise" || name == "Asphalt")
          v = static_cast<uint8_t>(name == "Asphalt" ? 70 + noise() % 40 : 150 + noise() % 105);
        else if (name == "Arrows")
          v = (std::abs(x - 64) < (y / 2) && y < 100 && y > 20) ? 255 : 40;
        else
          known = false;
        p[0] = p[1] = p[2] = v;
      }
    GLuint t = 0;
    if (known) {
      glGenTextures(1, &t);
      glBindTexture(GL_TEXTURE_2D, t);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kSize, kSize, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                   px.data());
      glGenerateMipmap(GL_TEXTURE_2D);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    } else {
      ReportOnce(fmt::format("Renderer: no texture \"{}\"; drawn in its colour only", name));
    }
    // A 0 is stored for an unknown name as well, so the pixel loop does not run again for it on
    // later frames.
    textures[name] = t;
    return t;
  }

  // Completes an item with its bounding sphere in world space and queues it. The lengths of the
  // matrix columns are the axis scales, whatever the rotation: extents of 0.5 with scale 2, 1, 1
  // become 1, 0.5, 0.5 and a radius of about 1.22. A sphere that is too small would make meshes
  // vanish at the screen's edge.
  void Add(DrawItem it, const MeshData& data) {
    const Vector3 e = data.bounds.extents;
    const Vector3 c = glm::vec3(it.model * glm::vec4(data.bounds.center, 1));
    const float sx = glm::length(glm::vec3(it.model[0])), sy = glm::length(glm::vec3(it.model[1])),
                sz = glm::length(glm::vec3(it.model[2]));
    it.centre = c;
    it.radius = glm::length(Vector3(e.x * sx, e.y * sy, e.z * sz));
    items.push_back(it);
  }

  // The item comes by value, so callers can pass a temporary. False means the mesh is unknown and
  // nothing was queued; when Mesh succeeds, the same name is known to the library, so the second
  // lookup can be dereferenced.
  bool AddMesh(DrawItem it, const std::string& mesh, const std::string& owner) {
    it.mesh = Mesh(mesh, owner);
    if (!it.mesh) return false;
    Add(it, *MeshLibrary::Get(mesh));
    return true;
  }

  // Copies a material's look into the item. Without a material the item turns light grey and keeps
  // its other defaults.
  void SurfaceFrom(DrawItem& it, const Material& m) {
    if (!m) {
      it.color = Color(0.8f, 0.8f, 0.8f);
      return;
    }
    // "_Color" (the standard shader's) and "_BaseColor" (the newer pipelines') name one colour;
    // the shader says which is meant, and a colour left at white gives way to the other.
    const std::string shader = m.shader().name;
    const bool basePrimary = shader.find("Universal") != std::string::npos ||
                             shader.find("URP") != std::string::npos ||
                             shader.find("HDRP") != std::string::npos;
    const Color main = m.GetColor(basePrimary ? "_BaseColor" : "_Color"),
                other = m.GetColor(basePrimary ? "_Color" : "_BaseColor");
    // A Universal material with _BaseColor white and _Color red is drawn red; with _BaseColor blue
    // it is blue, whatever _Color holds.
    it.color = main == Color::white() ? other : main;
    it.emission = ToV3(m.GetColor("_EmissionColor"));
    it.metallic = std::clamp(m.GetFloat("_Metallic"), 0.0f, 1.0f);
    it.gloss = std::clamp(m.GetFloat("_Glossiness"), 0.0f, 1.0f);
    const Vector2 off = m.GetTextureOffset("_MainTex"), sc = m.GetTextureScale("_MainTex");
    it.uvST = {sc.x, sc.y, off.x, off.y};
    it.texture = Texture(m.GetTexture("_MainTex"));
    // Transparent items are drawn late, sorted and without writing depth, and cast no shadow.
    // Either a see-through colour or a render queue from 3000 up puts an item there.
    it.transparent = it.color.a < 0.99f || m.renderQueue() >= 3000;
  }

  // Queues what the object's own renderers show. The three checks are independent, so an object
  // with several kinds of renderer gives several items.
  void CollectRenderer(GameObject* go) {
    if (auto* mr = go->GetComponent<MeshRenderer>(); mr && mr->enabled()) {
      auto* mf = go->GetComponent<MeshFilter>();
      if (mf && !mf->mesh.empty()) {
        DrawItem it;
        it.model = WorldMatrix(go->transform());
        it.layer = go->layer();
        SurfaceFrom(it, mr->sharedMaterial());
        it.castShadow = mr->shadowCastingMode != ShadowCastingMode::Off;
        AddMesh(it, mf->mesh, go->name());
      }
    }
    if (auto* sk = go->GetComponent<SkinnedMeshRenderer>(); sk && sk->enabled()) {
      DrawItem it;
      it.model = WorldMatrix(go->transform());
      it.layer = go->layer();
      SurfaceFrom(it, sk->sharedMaterial());
      AddMesh(it, sk->sharedMesh, go->name());
    }
    if (auto* sp = go->GetComponent<SpriteRenderer>(); sp && sp->enabled()) {
      DrawItem it;
      // A flip is a negative scale, which mirrors the quad and reverses its triangles; the draw
      // step notices this by the sign of the determinant.
      it.model = glm::scale(
          WorldMatrix(go->transform()),
          Vector3(sp->size.x * (sp->flipX ? -1 : 1), sp->size.y * (sp->flipY ? -1 : 1), 1));
      it.layer = go->layer();
      SurfaceFrom(it, sp->sharedMaterial());
      it.color = it.color * sp->color;
      // Replaces the choice made by SurfaceFrom, since the sprite's own tint has now changed the
      // alpha. The render queue no longer counts here.
      it.transparent = it.color.a < 0.99f;
      it.castShadow = false;
      AddMesh(it, "Quad", go->name());
    }
  }

  static bool HasLook(const GameObject* go) {
    auto on = [](const Renderer* r) { return r && r->enabled(); };
    return on(go->GetComponent<MeshRenderer>()) || on(go->GetComponent<SkinnedMeshRenderer>()) ||
           on(go->GetComponent<SpriteRenderer>());
  }

  // Depth first; true when the subtree draws something of its own.
  // Depth first. `drawn`: the object's hierarchy draws itself somewhere, so its colliders are
  // sensors and shapes for physics, not looks; only wheels without a model still get one.
  void Visit(GameObject* go, bool drawn) {
    // Returning here leaves out the whole subtree, as the children are reached only through this
    // call.
    if (go->IsDestroying() || !go->activeInHierarchy()) return;
    CollectRenderer(go);
    for (auto& ch : go->children()) Visit(ch.get(), drawn);
    if (!drawn) Fallback(go);
    if (auto* w = go->GetComponent<WheelCollider>(); w && w->enabled()) WheelLook(go, *w);
  }

  // A wheel collider whose wheel model draws nothing is drawn as a wheel that turns and steers.
  void WheelLook(GameObject* go, WheelCollider& w) {
    Transform* model = w.wheelModel.get();
    // A model that exists but shows nothing, being inactive or without an enabled renderer, is
    // treated like no model at all.
    if (model && SubtreeHasLook(model->gameObject)) return;
    Vector3 p;
    Quaternion q;
    w.GetWorldPose(p, q);
    // The wheel mesh is scaled by the diameter on all three axes, so its width grows with its
    // radius. The pose comes from the collider and not from the object's transform, which is how
    // spin and steering show.
    const float d = w.radius() * 2;
    const glm::mat4 m = glm::translate(glm::mat4(1), p) * glm::mat4_cast(q);
    AddMesh(Solid(glm::scale(m, Vector3(d)), go->layer(), Color(0.8f, 0.8f, 0.82f), 0.8f, 0.7f),
            "Wheel:5:0.3", go->name());
  }

  DrawItem Solid(const glm::mat4& model, int layer, Color c, float metallic = 0,
                 float gloss = 0.3f) {
    DrawItem it;
    it.model = model;
    it.layer = layer;
    it.color = c;
    it.metallic = metallic;
    it.gloss = gloss;
    return it;
  }

  // A drawn stand-in for an object that has colliders but nothing to draw.
  void Fallback(GameObject* go) {
    const glm::mat4 world = WorldMatrix(go->transform());
    const int layer = go->layer();
    std::vector<WheelCollider*> wheels;
    // Only wheels on direct children count. Finding one decides that a box on this object is a
    // car's body and not a crate.
    for (auto& ch : go->children())
      if (ch->activeInHierarchy())
        if (auto* w = ch->GetComponent<WheelCollider>(); w && w->enabled()) wheels.push_back(w);

    for (Component* comp : go->GetComponents<Collider>()) {
      auto* col = static_cast<Collider*>(comp);
      // Triggers are areas and not solid things, so they stay unseen.
      if (!col->enabled() || col->isTrigger()) continue;
      Rigidbody* rb = col->attachedRigidbody();
      const bool moving = rb && !rb->isKinematic();
      if (auto* box = dynamic_cast<BoxCollider*>(col)) {
        if (!wheels.empty()) {
          DrawCar(go, world, *box, wheels);
        } else {
          const Vector3 s = box->size();
          // A box over 50 units long or wide, before the object's scale, takes the ground colour
          // even if it moves. The grid is separate: it goes on any box that does not move, large
          // or small.
          const bool ground = s.x > 50 || s.z > 50;
          Color c = ground   ? Color(0.42f, 0.46f, 0.4f)
                    : moving ? Color(0.72f, 0.45f, 0.2f)
                             : Color(0.66f, 0.64f, 0.6f);
          DrawItem it = Solid(glm::scale(glm::translate(world, box->center()), s), layer, c);
          it.worldGrid = !moving;
          AddMesh(it, "Cube", go->name());
        }
      } else if (auto* sph = dynamic_cast<SphereCollider*>(col)) {
        const float d = sph->radius() * 2;
        AddMesh(Solid(glm::scale(glm::translate(world, sph->center()), Vector3(d)), layer,
                      Color(0.7f, 0.7f, 0.72f), 0, 0.6f),
                "Sphere", go->name());
      } else if (auto* cap = dynamic_cast<CapsuleCollider*>(col)) {
        if (go->GetComponent<ThirdPersonCharacter>())
          DrawPerson(go, world, *cap);
        else
          DrawCapsule(go, world, *cap, Color(0.7f, 0.7f, 0.72f));
      }
    }
  }

  // The mesh is taken as two units high and one across, so the height is halved in the scale:
  // height 1.8 and radius 0.4 give 0.8, 0.9, 0.8. A height below the diameter is raised to it,
  // which leaves a ball.
  void DrawCapsule(GameObject* go, const glm::mat4& world, const CapsuleCollider& cap, Color c) {
    glm::mat4 m = glm::translate(world, cap.center());
    // The mesh stands along y. Direction 0 turns it to lie along x and direction 2 along z; the
    // rotation comes before the scale in the product so that the height follows the turned axis.
    if (cap.direction() == 0) m = glm::rotate(m, glm::radians(90.0f), Vector3(0, 0, 1));
    if (cap.direction() == 2) m = glm::rotate(m, glm::radians(90.0f), Vector3(1, 0, 0));
    const float d = cap.radius() * 2;
    m = glm::scale(m, Vector3(d, std::max(cap.height(), d) * 0.5f, d));
    AddMesh(Solid(m, go->layer(), c), "Capsule", go->name());
  }

  // Builds a figure from parts placed as shares of the capsule's height, measured up from its
  // lower end. At a height of 1.8 the legs reach from 0 to 0.86, the torso from 0.76 to 1.48 and
  // the head from 1.49 to 1.75; legs and torso overlap so no gap shows.
  void DrawPerson(GameObject* go, const glm::mat4& world, const CapsuleCollider& cap) {
    const float h = std::max(cap.height(), cap.radius() * 2), r = cap.radius();
    const Vector3 feet = cap.center() - Vector3(0, h * 0.5f, 0);
    const auto part = [&](const char* mesh, Vector3 centre, Vector3 size, Color c) {
      AddMesh(Solid(glm::scale(glm::translate(world, feet + centre), size), go->layer(), c), mesh,
              go->name());
    };
    part("Capsule", {-r * 0.4f, h * 0.24f, 0}, {r * 0.7f, h * 0.24f, r * 0.7f},
         Color(0.15f, 0.18f, 0.3f));  // legs
    part("Capsule", {r * 0.4f, h * 0.24f, 0}, {r * 0.7f, h * 0.24f, r * 0.7f},
         Color(0.15f, 0.18f, 0.3f));
    part("Capsule", {0, h * 0.62f, 0}, {r * 1.8f, h * 0.2f, r * 1.1f},
         Color(0.1f, 0.55f, 0.6f));  // torso
    part("Sphere", {0, h * 0.9f, 0}, Vector3(h * 0.14f), Color(0.85f, 0.66f, 0.5f));
    part("Cube", {0, h * 0.9f, h * 0.06f}, {h * 0.05f, h * 0.03f, h * 0.05f},
         Color(0.85f, 0.66f, 0.5f));  // a nose: which way the walker faces
  }

  // Builds a car from scaled cubes in the box's local space, with the front towards +z. Parts are
  // placed as shares of the box, so any size of box gives a car of the same proportions.
  void DrawCar(GameObject* go, const glm::mat4& world, const BoxCollider& box,
               const std::vector<WheelCollider*>& wheels) {
    const Vector3 c = box.center(), s = box.size();
    float track = 0;
    for (WheelCollider* w : wheels)
      track = std::max(track, std::abs(w->transform->localPosition().x));
    // The body sits inside the wheels, so they show from behind and beside the car.
    const float halfW = track > 0.3f ? std::min(s.x * 0.5f, track - 0.07f) : s.x * 0.5f;
    const int layer = go->layer();
    Color paint = Color(0.75f, 0.07f, 0.05f);
    if (!go->CompareTag("Player")) {
      // The colour follows from the object's key, so a car keeps its paint from frame to frame
      // without storing it. Picking one at random here would make traffic flicker.
      const uint32_t h = static_cast<uint32_t>(Key(go) * 2654435761u >> 7);
      paint = kTrafficPaint[h % std::size(kTrafficPaint)];
    }
    const auto box3 = [&](Vector3 centre, Vector3 size, Color col, float metal, float gloss,
                          Vector3 emission = Vector3(0)) {
      DrawItem it =
          Solid(glm::scale(glm::translate(world, centre), size), layer, col, metal, gloss);
      it.emission = emission;
      AddMesh(it, "Cube", go->name());
    };
    // Heights count up from the box's underside. The body fills 12 to 60 percent of the height,
    // the cabin 50 to 94 and the roof 93 to 97, each overlapping the one below so that no slit
    // opens between them.
    const float bottom = c.y - s.y * 0.5f;
    // The body, a bonnet and a boot stepped down, the cabin set back.
    box3({c.x, bottom + s.y * 0.36f, c.z}, {halfW * 2, s.y * 0.48f, s.z}, paint, 0.55f, 0.85f);
    box3({c.x, bottom + s.y * 0.72f, c.z - s.z * 0.07f}, {halfW * 1.7f, s.y * 0.44f, s.z * 0.46f},
         Color(0.08f, 0.1f, 0.13f), 0.3f, 0.95f);
    box3({c.x, bottom + s.y * 0.95f, c.z - s.z * 0.07f}, {halfW * 1.66f, s.y * 0.04f, s.z * 0.42f},
         paint, 0.55f, 0.85f);  // roof
    const float front = c.z + s.z * 0.5f, rear = c.z - s.z * 0.5f, lampY = bottom + s.y * 0.42f;
    bool braking = false;
    // A car without a CarController simply keeps its tail lamps dim.
    if (auto* cc = go->GetComponent<CarController>())
      braking = cc->brakeInput > 0.05f || cc->handbrakeInput > 0.05f;
    for (float side : {-1.0f, 1.0f}) {
      box3({c.x + side * halfW * 0.68f, lampY, front}, {halfW * 0.42f, s.y * 0.1f, 0.06f},
           Color(1, 1, 0.95f), 0, 0.9f, Vector3(1.6f, 1.5f, 1.3f));
      box3({c.x + side * halfW * 0.7f, lampY, rear}, {halfW * 0.4f, s.y * 0.1f, 0.06f},
           Color(0.35f, 0.02f, 0.02f), 0, 0.9f,
           braking ? Vector3(4.0f, 0.15f, 0.1f) : Vector3(0.12f, 0.0f, 0.0f));
    }
  }

  static bool SubtreeHasLook(const GameObject* go) {
    if (!go || !go->activeInHierarchy()) return false;
    if (HasLook(go)) return true;
    for (auto& ch : go->children())
      if (SubtreeHasLook(ch.get())) return true;
    return false;
  }

  // ---- particles and trails ----

  float Rand01() { return std::uniform_real_distribution<float>(0, 1)(rng); }

  // Adds one particle, or none when the cloud is full. The jitter is up to 0.5 each way on each
  // axis: a tenth of it shifts the start, and `spread` times it bends the direction. The direction
  // is normalised after that, so each particle leaves at exactly `speed`.
  void Emit(ParticleCloud& cl, const Vector3& at, const Vector3& dir, float speed, float life,
            float size, const Color& col, float spread) {
    if (cl.particles.size() >= kMaxParticles) return;
    Vector3 jitter{Rand01() - 0.5f, Rand01() - 0.5f, Rand01() - 0.5f};
    Particle p;
    p.position = at + jitter * 0.1f;
    p.velocity = glm::normalize(dir + jitter * spread) * speed;
    // The floor keeps age / life from dividing by zero when the sprite is built.
    p.life = std::max(0.05f, life);
    p.size = size;
    p.color = col;
    cl.particles.push_back(p);
  }

  // Moves the particles and drops those past their life. With drag 1.5 and a frame of 1/60 s the
  // velocity keeps 97.5 percent; the floor at 0 stops a very long frame from turning particles
  // back.
  static void Age(ParticleCloud& cl, float dt, float drag) {
    for (Particle& p : cl.particles) {
      p.age += dt;
      p.position += p.velocity * dt;
      p.velocity *= std::max(0.0f, 1.0f - drag * dt);
    }
    std::erase_if(cl.particles, [](const Particle& p) { return p.age >= p.life; });
  }

  void UpdateParticles(World& world) {
    // Marks and sweeps: clouds whose component is met in this pass are marked, and the rest are
    // erased at the end, which is how the particles of a destroyed object go away.
    for (auto& [k, cl] : clouds) cl.seen = false;
    world.ForEachObject(false, [&](GameObject* go) {
      for (auto* ps : go->GetComponents<ParticleSystem>()) {
        ParticleCloud& cl = clouds[Key(ps)];
        cl.seen = true;
        const float dt = (ps->main.useUnscaledTime ? Time::unscaledDeltaTime : Time::deltaTime) *
                         ps->main.simulationSpeed;
        // Ageing comes before emission, so new particles are drawn at their starting point, and
        // before the test below, so a system that has stopped still lets its last particles live
        // out.
        Age(cl, dt, 0.0f);
        if (!ps->isActiveAndEnabled() || !ps->isEmitting() || !ps->emission.enabled) continue;
        // Fractions of a particle are carried over: 30 a second at 60 frames a second adds 0.5 a
        // frame, so one appears every second frame rather than none at all.
        cl.carry += ps->emission.rateOverTime * dt;
        const Transform* t = go->transform();
        while (cl.carry >= 1.0f) {
          cl.carry -= 1.0f;
          // The owed particle is used up even when there is no room for it. Otherwise the debt
          // would grow while the cloud is full and come out as a burst later.
          if (static_cast<int>(cl.particles.size()) >= ps->main.maxParticles) continue;
          Emit(cl, t->position(), t->forward(), ps->main.startSpeed, ps->main.startLifetime,
               ps->main.startSize, ps->main.startColor, 0.5f);
        }
      }
      // Tyre smoke of a car whose scene gave it no particle system: grey puffs at the wheels.
      if (auto* smoke = go->GetComponent<TyreSmoke>(); smoke && smoke->isActiveAndEnabled()) {
        auto* car = go->GetComponent<CarController>();
        ParticleCloud& cl = clouds[Key(smoke)];
        cl.seen = true;
        const float dt = Time::deltaTime;
        Age(cl, dt, 1.5f);
        if (!car) return true;
        const auto& wheels = car->wheels();
        for (int i = 0; i < smoke->slotCount() && i < static_cast<int>(wheels.size()); ++i) {
          if (!smoke->emitting(i)) continue;
          // A wheel slot with a particle system of its own is left to that system, or it would
          // smoke twice.
          if (i < static_cast<int>(smoke->emitters.size()) && smoke->emitters[i]) continue;
          Vector3 p;
          Quaternion q;
          wheels[static_cast<size_t>(i)]->GetWorldPose(p, q);
          // Lowers the puff from the wheel's centre most of the way to the road.
          p.y -= wheels[static_cast<size_t>(i)]->radius() * 0.7f;
          Color col = smoke->color(i);
          col.a = 0.22f;
          Emit(cl, p, Vector3(0, 1, 0) - go->transform()->forward() * 0.5f, 1.5f, 1.4f, 0.8f, col,
               1.2f);
        }
      }
      return true;
    });
    std::erase_if(clouds, [](const auto& kv) { return !kv.second.seen; });
  }

  // Builds the ribbons for one camera. Each is turned to face `camPos`, so this has to run again
  // for every camera and replaces the vertices of the one before.
  void CollectTrails(World& world, const Vector3& camPos) {
    trailVerts.clear();
    world.ForEachObject(false, [&](GameObject* go) {
      auto* tr = go->GetComponent<TrailRenderer>();
      if (!tr || !tr->enabled() || tr->positionCount() < 1) return true;
      std::vector<Vector3> pts;
      for (int i = 0; i < tr->positionCount(); ++i) pts.push_back(tr->GetPosition(i));
      // While emitting, the object's present position is the head, so the ribbon reaches the
      // object and does not end at the last stored point.
      if (tr->emitting) pts.push_back(go->transform()->position());
      // A ribbon needs two points; this also keeps n - 1, the divisor of t, from being zero.
      if (pts.size() < 2) return true;
      Color tint = Color::white();
      if (Material m = tr->sharedMaterial()) tint = m.GetColor("_Color");
      const size_t n = pts.size();
      for (size_t i = 0; i + 1 < n; ++i) {
        // t runs from the tail (0) to the head (1): the head has the start width and colour.
        const auto corner = [&](size_t k, float v) {
          const float t = static_cast<float>(k) / static_cast<float>(n - 1);
          // The direction is taken across both neighbours, or the one there is at an end. It
          // depends on the point alone, so two segments that meet there compute the same corners
          // and join without a crack.
          const Vector3 along = pts[std::min(k + 1, n - 1)] - pts[k > 0 ? k - 1 : 0];
          Vector3 side = glm::cross(along, camPos - pts[k]);
          const float len = glm::length(side);
          // When the trail runs straight at the camera the cross product is nearly zero and cannot
          // be normalised, so a fixed sideways direction stands in.
          side = len > 1e-5f ? side / len : Vector3(1, 0, 0);
          const float w = glm::mix(tr->endWidth, tr->startWidth, t) * 0.5f;
          Color c = Color::Lerp(tr->endColor, tr->startColor, t) * tint;
          return FxVertex{pts[k] + side * w * (v * 2 - 1), {t, v}, c};
        };
        const FxVertex a0 = corner(i, 0), a1 = corner(i, 1), b0 = corner(i + 1, 0),
                       b1 = corner(i + 1, 1);
        trailVerts.insert(trailVerts.end(), {a0, b0, b1, a0, b1, a1});
      }
      return true;
    });
  }

  // ---- light ----

  void FindLight(World& world) {
    lightDir = glm::normalize(Vector3(0.35f, -0.8f, 0.45f));
    lightColor = {1.1f, 1.05f, 0.95f};
    shadows = true;
    shadowStrength = 0.85f;
    // A scene without a directional light still gets a sun, so everything is visible.
    Light* found = nullptr;
    locals.clear();
    world.ForEachObject(false, [&](GameObject* go) {
      for (Light* l : go->GetComponents<Light>()) {
        if (!l->enabled()) continue;
        if (l->type == LightType::Directional) {
          // The first enabled directional light found is the sun; further ones add nothing.
          if (!found) found = l;
        } else if (l->type == LightType::Point || l->type == LightType::Spot) {
          const Transform* t = l->transform;
          // The spot angle is the full cone, so half of it is used: 60 degrees gives cos 30, about
          // 0.87. No cosine reaches -2, which lets that value mark a point light.
          locals.push_back(
              {t->position(), t->forward(), ToV3(l->color) * l->intensity,
               std::max(0.01f, l->range),
               l->type == LightType::Spot
                   ? std::cos(glm::radians(std::clamp(l->spotAngle, 1.0f, 179.0f) * 0.5f))
                   : -2.0f});
        }
      }
      return true;
    });
    // The lamps are already gathered at this point, so a scene without a directional light has
    // them as well as the default sun.
    if (!found) return;
    lightDir = glm::normalize(found->transform->forward());
    lightColor = ToV3(found->color) * found->intensity;
    shadows = found->shadows != LightShadows::None;
    shadowStrength = std::clamp(found->shadowStrength, 0.0f, 1.0f);
  }

  // Draws the scene's depth as the light sees it, around `focus`, and sets lightViewProj for the
  // lit pass, which must therefore set its uniforms after this. It leaves the shadow framebuffer,
  // its viewport and the depth program in place, so the caller has to bind its own again.
  void ShadowPass(const Vector3& focus, float reach) {
    const float r = std::clamp(reach, 20.0f, 90.0f);
    // With the light almost straight up or down, the y axis would be nearly parallel to the view
    // and lookAt could not form its side vector, so z is used.
    Vector3 up = std::abs(lightDir.y) > 0.95f ? Vector3(0, 0, 1) : Vector3(0, 1, 0);
    // The eye stands 200 units back towards the light. With the planes at 1 and 400, casters up to
    // 199 units in front of the focus and 200 behind it are kept.
    const glm::mat4 view = glm::lookAtLH(focus - lightDir * 200.0f, focus, up);
    // Snap the centre to whole shadow texels so edges do not crawl as the camera moves.
    glm::vec4 fc = view * glm::vec4(focus, 1);
    const float texel = 2 * r / kShadowSize;
    const float ox = std::floor(fc.x / texel) * texel - fc.x,
                oy = std::floor(fc.y / texel) * texel - fc.y;
    const glm::mat4 proj =
        glm::orthoLH_NO(-r + fc.x + ox, r + fc.x + ox, -r + fc.y + oy, r + fc.y + oy, 1.0f, 400.0f);
    lightViewProj = proj * view;
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glViewport(0, 0, kShadowSize, kShadowSize);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glUseProgram(depth.id);
    glDisable(GL_CULL_FACE);  // thin parts and open meshes cast too
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depth slightly away from the light, so a lit surface does not shadow
    // itself in stripes.
    glPolygonOffset(1.5f, 2.0f);
    const float lr = r * 1.5f;
    for (const DrawItem& it : items) {
      // Ground-sized things cover the whole map and shade nothing above them.
      if (!it.castShadow || it.transparent || it.radius > 8 * r) continue;
      const glm::vec4 lc = view * glm::vec4(it.centre, 1);
      // Skips what lies outside the map, with half as much again as margin. Only the two axes
      // across the light are tested, since a caster far along the beam can still throw its shadow
      // into view.
      if (std::abs(lc.x - fc.x) > lr + it.radius || std::abs(lc.y - fc.y) > lr + it.radius)
        continue;
      depth.Mat4("uMvp", lightViewProj * it.model);
      glBindVertexArray(it.mesh->vao);
      glDrawElements(GL_TRIANGLES, it.mesh->count, GL_UNSIGNED_INT, nullptr);
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glEnable(GL_CULL_FACE);
  }

  // Shared by the lit and sky programs so both see the same sky. The given program must be in use.
  // The sun direction is turned round to point at the sun, and its colour is capped at 1.5 a
  // channel, which tames very strong lights here but not in uLightColor.
  void SkyUniforms(const Program& p) {
    p.Vec3("uSkyTop", skyTop);
    p.Vec3("uSkyHorizon", skyHorizon);
    p.Vec3("uGroundColor", ground);
    p.Vec3("uSunDir", -lightDir);
    p.Vec3("uSunColor", glm::min(lightColor, Vector3(1.5f)));
  }
};

GlRenderer::GlRenderer() : impl_(std::make_unique<Impl>()) {}

GlRenderer::~GlRenderer() {
  // The context may already be gone at exit; GL objects die with it.
}

bool GlRenderer::Init(std::string& why) {
  Impl& m = *impl_;
  // GLSL wants the version line before any other code, so it is joined on ahead of the shared sky
  // functions.
  const std::string header = "#version 330 core\n";
  if (!MakeProgram(m.lit, shaders::kLitVs, header + shaders::kSkyFunctions + shaders::kLitFsBody,
                   why) ||
      !MakeProgram(m.depth, shaders::kDepthVs, shaders::kDepthFs, why) ||
      !MakeProgram(m.sky, shaders::kFullscreenVs,
                   header + shaders::kSkyFunctions + shaders::kSkyFsBody, why) ||
      !MakeProgram(m.fx, shaders::kFxVs, shaders::kFxFs, why) ||
      !MakeProgram(m.bright, shaders::kFullscreenVs, shaders::kBrightFs, why) ||
      !MakeProgram(m.blur, shaders::kFullscreenVs, shaders::kBlurFs, why) ||
      !MakeProgram(m.composite, shaders::kFullscreenVs, shaders::kCompositeFs, why))
    return false;
  // A core profile refuses to draw without a vertex array bound, even when the vertex shader reads
  // no attributes. The sky and post-processing triangles use this one.
  glGenVertexArrays(1, &m.emptyVao);

  glGenVertexArrays(1, &m.fxVao);
  glBindVertexArray(m.fxVao);
  glGenBuffers(1, &m.fxVbo);
  glBindBuffer(GL_ARRAY_BUFFER, m.fxVbo);
  const GLsizei stride = sizeof(FxVertex);
  glEnableVertexAttribArray(0);
  // Each pointer call records the buffer bound at that moment, so fxVbo has to be bound first.
  // Later uploads into the same buffer need no new setup.
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(FxVertex, p)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(FxVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(FxVertex, c)));
  glBindVertexArray(0);

  glGenTextures(1, &m.shadowTex);
  glBindTexture(GL_TEXTURE_2D, m.shadowTex);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowSize, kShadowSize, 0,
               GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Makes a lookup compare a given depth with the stored one and return lit or not, rather than
  // the depth itself. With linear filtering, hardware commonly blends neighbouring results, which
  // softens the edge.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &m.shadowFbo);
  glBindFramebuffer(GL_FRAMEBUFFER, m.shadowFbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, m.shadowTex, 0);
  // The framebuffer has depth only; without these two calls it may count as incomplete for lack of
  // a colour buffer.
  glDrawBuffer(GL_NONE);
  glReadBuffer(GL_NONE);
  const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    why = "the shadow map cannot be made";
    return false;
  }
  return true;
}

void GlRenderer::Render(World& world, int width, int height) {
  Impl& m = *impl_;
  // Clears every counter of the last frame except the running frame number.
  stats_ = {.frames = stats_.frames + 1};
  // A minimised window can report a size of 0, which would give an empty target and a division by
  // zero in the aspect.
  width = std::max(1, width);
  height = std::max(1, height);
  m.width = width;
  m.height = height;
  m.finalImage.Ensure(width, height, GL_RGBA8, GL_UNSIGNED_BYTE, true);

  // Cameras that draw into a texture (a mirror's) have their picture ready before the meshes that
  // show it are gathered. A camera switched off keeps its last picture.
  constexpr int kTargetSize = 512;
  for (Camera* cam : Camera::allCameras())
    if (!cam->targetTexture.empty()) {
      RenderTarget& t = m.camTargets[cam->targetTexture];
      t.Ensure(kTargetSize, kTargetSize, GL_RGBA8, GL_UNSIGNED_BYTE, true);
      // Entered each frame, since a rebuilt target has a new texture name. It also has to come
      // before Visit, where materials look their textures up.
      m.textures[cam->targetTexture] = t.color;
    }

  // What is in the world this frame, the same for every camera.
  m.items.clear();
  for (Scene* s : world.LoadedScenes())
    for (auto& root : s->roots()) m.Visit(root.get(), Impl::SubtreeHasLook(root.get()));
  m.UpdateParticles(world);
  m.FindLight(world);
  // The first enabled PostProcessing found applies to the whole picture, not to one camera.
  PostProcessing* post = nullptr;
  world.ForEachObject(false, [&](GameObject* go) {
    if (auto* pp = go->GetComponent<PostProcessing>(); pp && pp->enabled()) {
      post = pp;
      return false;
    }
    return true;
  });

  // Without post-processing the scene is drawn straight into the picture; with it, into a
  // brighter-than-white image that the bloom reads.
  if (post) {
    // This format keeps values above 1 but has no alpha. The bloom targets are a quarter of the
    // size each way, 480 by 270 for 1920 by 1080, which makes the blur cheap and wide.
    m.scene.Ensure(width, height, GL_R11F_G11F_B10F, GL_FLOAT, true);
    m.bloomA.Ensure(std::max(1, width / 4), std::max(1, height / 4), GL_R11F_G11F_B10F, GL_FLOAT,
                    false);
    m.bloomB.Ensure(std::max(1, width / 4), std::max(1, height / 4), GL_R11F_G11F_B10F, GL_FLOAT,
                    false);
  }
  const GLuint sceneFbo = post ? m.scene.fbo : m.finalImage.fbo;

  std::vector<Camera*> cams = Camera::allCameras();
  // Texture cameras first, so this frame's meshes show this frame's picture.
  std::stable_sort(cams.begin(), cams.end(), [](const Camera* a, const Camera* b) {
    const bool ta = !a->targetTexture.empty(), tb = !b->targetTexture.empty();
    return ta != tb ? ta : a->depth < b->depth;
  });

  // Clears the whole picture once, because cameras may leave parts of it uncovered. Clearing depth
  // works only with the depth mask on, hence the line before the clear.
  glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
  glViewport(0, 0, width, height);
  glDisable(GL_SCISSOR_TEST);
  glClearColor(0.06f, 0.07f, 0.09f, 1);
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);  // our triangles face out by cross(b - a, c - a) in a left-handed frame

  for (Camera* cam : cams) {
    ++stats_.cameras;
    const RenderTarget* target =
        cam->targetTexture.empty() ? nullptr : &m.camTargets[cam->targetTexture];
    // A texture camera draws straight into its own target and so gets no bloom or vignette.
    const GLuint camFbo = target ? target->fbo : sceneFbo;
    const int fw = target ? target->w : width, fh = target ? target->h : height;
    // The camera's rectangle is in fractions of its target: rectX 0.5 on a width of 1280 starts at
    // pixel 640. Sizes are at least one pixel, so the aspect below has no zero to divide by.
    const int vx = static_cast<int>(std::lround(cam->rectX * fw)),
              vy = static_cast<int>(std::lround(cam->rectY * fh));
    const int vw = std::max(1, static_cast<int>(std::lround(cam->rectWidth * fw))),
              vh = std::max(1, static_cast<int>(std::lround(cam->rectHeight * fh)));
    const Transform* ct = cam->transform;
    const Vector3 camPos = ct->position();
    const glm::mat4 view = glm::lookAtLH(camPos, camPos + ct->forward(), ct->up());
    const float aspect = static_cast<float>(vw) / static_cast<float>(vh);
    // A near plane of 0 or a far plane not beyond it would make the projection divide by zero.
    const float nearC = std::max(0.01f, cam->nearClipPlane),
                farC = std::max(nearC + 0.1f, cam->farClipPlane);
    const glm::mat4 proj =
        cam->orthographic
            ? glm::orthoLH_NO(-cam->orthographicSize * aspect, cam->orthographicSize * aspect,
                              -cam->orthographicSize, cam->orthographicSize, nearC, farC)
            : glm::perspectiveLH_NO(glm::radians(cam->fieldOfView), aspect, nearC, farC);
    const glm::mat4 viewProj = proj * view;
    const float fogDist = farC * 0.5f;
    // Far things fade into what is behind them: the horizon, or the camera's plain colour.
    const Vector3 fogColor =
        cam->clearFlags == CameraClearFlags::SolidColor
            ? Vector3(cam->backgroundColor.r, cam->backgroundColor.g, cam->backgroundColor.b)
            : m.skyHorizon;

    // Shadows around what this camera looks at.
    if (m.shadows) {
      // The map centres on a point ahead of the camera and not on the camera itself, so less of it
      // is spent behind the view. With a far plane at 60 that is 24 units ahead with a reach of
      // 60; from 87.5 on it is 35.
      m.ShadowPass(camPos + ct->forward() * std::min(35.0f, farC * 0.4f), std::min(farC, 80.0f));
    }
    glBindFramebuffer(GL_FRAMEBUFFER, camFbo);
    glViewport(vx, vy, vw, vh);
    // glClear pays no heed to the viewport but does obey the scissor. Without it, the second view
    // of a split screen would wipe the first.
    glEnable(GL_SCISSOR_TEST);
    glScissor(vx, vy, vw, vh);

    switch (cam->clearFlags) {
      case CameraClearFlags::Skybox:
        glClear(GL_DEPTH_BUFFER_BIT);  // the sky fills what is left after the opaque meshes
        break;
      case CameraClearFlags::SolidColor: {
        const Color bg = cam->backgroundColor;
        glClearColor(bg.r, bg.g, bg.b, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        break;
      }
      case CameraClearFlags::Depth:
        glClear(GL_DEPTH_BUFFER_BIT);
        break;
      case CameraClearFlags::Nothing:
        break;
    }
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);

    // The view's planes, for culling by bounding sphere.
    glm::vec4 planes[6];
    {
      // Reads the six planes from the combined matrix: each is the last row plus or minus one of
      // the others. glm stores columns, so the transpose makes rows easy to take. Dividing by the
      // normal's length turns the plane equation into a distance in world units, which the test
      // against the radius needs.
      const glm::mat4 t = glm::transpose(viewProj);
      planes[0] = t[3] + t[0];
      planes[1] = t[3] - t[0];
      planes[2] = t[3] + t[1];
      planes[3] = t[3] - t[1];
      planes[4] = t[3] + t[2];
      planes[5] = t[3] - t[2];
      for (auto& p : planes) p /= glm::length(glm::vec3(p));
    }
    const Vector3 camFwd = ct->forward();
    // Cheapest test first: the layer bit, then the sphere against each plane, then the layer's own
    // distance limit. That limit is measured to the near side of the sphere, either in a straight
    // line or along the view direction.
    const auto visible = [&](const DrawItem& it) {
      if (!(cam->cullingMask & (1 << (it.layer & 31)))) return false;
      for (const auto& p : planes)
        if (glm::dot(glm::vec3(p), it.centre) + p.w < -it.radius) return false;
      const float dist = cam->layerCullSpherical ? glm::length(it.centre - camPos)
                                                 : glm::dot(it.centre - camPos, camFwd);
      return dist - it.radius <= cam->EffectiveCullDistance(it.layer);
    };

    const Program& lit = m.lit;
    // ShadowPass leaves its own program in use, so this has to come before the first lit uniform.
    glUseProgram(lit.id);
    m.SkyUniforms(lit);
    lit.Mat4("uViewProj", viewProj);
    lit.Mat4("uLightViewProj", m.lightViewProj);
    lit.Vec3("uLightDir", m.lightDir);
    lit.Vec3("uLightColor", m.lightColor);
    lit.I("uShadows", m.shadows ? 1 : 0);
    lit.F("uShadowStrength", m.shadowStrength);
    lit.Vec3("uCamPos", camPos);
    lit.Vec3("uFogColor", fogColor);
    {
      std::vector<const Impl::LocalLight*> near;
      for (const auto& l : m.locals) near.push_back(&l);
      // Sorts by the distance to the edge of each light's reach, not to its centre: a lamp 30 away
      // with range 25 scores 5 and goes before one 10 away with range 2, which scores 8.
      std::sort(near.begin(), near.end(), [&](const auto* a, const auto* b) {
        return glm::length(a->position - camPos) - a->range <
               glm::length(b->position - camPos) - b->range;
      });
      const int n = static_cast<int>(std::min<size_t>(near.size(), kMaxLocalLights));
      lit.I("uLocalCount", n);
      for (int i = 0; i < n; ++i) {
        const std::string k = fmt::format("[{}]", i);
        glUniform4f(lit.U(("uLocalPos" + k).c_str()), near[i]->position.x, near[i]->position.y,
                    near[i]->position.z, near[i]->range);
        glUniform4f(lit.U(("uLocalDir" + k).c_str()), near[i]->direction.x, near[i]->direction.y,
                    near[i]->direction.z, near[i]->cosOuter);
        lit.Vec3(("uLocalColor" + k).c_str(), near[i]->color);
      }
    }
    lit.F("uFogDist", fogDist);
    // The shadow map stays on unit 1 for the whole camera. Unit 0 is made active again afterwards,
    // because `draw` binds the surface textures to whichever unit is active.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, m.shadowTex);
    lit.I("uShadowMap", 1);
    lit.I("uTex", 0);
    glActiveTexture(GL_TEXTURE0);

    const auto draw = [&](const DrawItem& it) {
      lit.Mat4("uModel", it.model);
      // Normals need the inverse transpose, or uneven scale would tilt them off the surface. A
      // scale of 2, 1, 1 shrinks a normal's x by half where it stretches the surface by two.
      const glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(it.model)));
      glUniformMatrix3fv(lit.U("uNormalMat"), 1, GL_FALSE, glm::value_ptr(nm));
      lit.Vec4("uColor", {it.color.r, it.color.g, it.color.b, it.color.a});
      lit.Vec3("uEmission", it.emission);
      lit.F("uMetallic", it.metallic);
      lit.F("uGloss", it.gloss);
      lit.Vec4("uUvST", it.uvST);
      lit.I("uHasTex", it.texture ? 1 : 0);
      lit.I("uWorldGrid", it.worldGrid ? 1 : 0);
      if (it.texture) glBindTexture(GL_TEXTURE_2D, it.texture);
      // A mirrored model matrix turns the winding round.
      glFrontFace(glm::determinant(glm::mat3(it.model)) < 0 ? GL_CCW : GL_CW);
      glBindVertexArray(it.mesh->vao);
      glDrawElements(GL_TRIANGLES, it.mesh->count, GL_UNSIGNED_INT, nullptr);
      ++stats_.drawCalls;
      stats_.triangles += it.mesh->count / 3;
    };
    std::vector<const DrawItem*> clear;
    // Opaque items are drawn as they come, as the depth test sorts them out. Transparent ones wait
    // until the sky is in, so they can blend over it.
    for (const DrawItem& it : m.items) {
      if (!visible(it)) continue;
      // Reading a texture while drawing into it is undefined in GL.
      if (target && it.texture == target->color) continue;  // a mirror does not see itself
      if (it.transparent)
        clear.push_back(&it);
      else
        draw(it);
    }
    if (cam->clearFlags == CameraClearFlags::Skybox) {
      // At the far plane, so only pixels no mesh covered are shaded.
      glDisable(GL_CULL_FACE);
      glDepthMask(GL_FALSE);
      glUseProgram(m.sky.id);
      m.SkyUniforms(m.sky);
      // Lets the shader turn a screen position back into a direction from the camera.
      m.sky.Mat4("uInvViewProj", glm::inverse(viewProj));
      m.sky.Vec3("uCamPos", camPos);
      glBindVertexArray(m.emptyVao);
      glDrawArrays(GL_TRIANGLES, 0, 3);
      glDepthMask(GL_TRUE);
      glEnable(GL_CULL_FACE);
      // The transparent items below go through `draw`, which sets uniforms on the lit program.
      glUseProgram(lit.id);
    }
    // Farthest first, since blending is right only over what already lies behind. Sorting is by
    // the centre of the bounding sphere.
    std::sort(clear.begin(), clear.end(), [&](const DrawItem* a, const DrawItem* b) {
      return glm::length(a->centre - camPos) > glm::length(b->centre - camPos);
    });
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Blended things are still hidden by nearer opaque ones, but leave no depth, so they do not
    // cut holes in each other.
    glDepthMask(GL_FALSE);
    for (const DrawItem* it : clear) draw(*it);
    // The last item drawn may have been mirrored and left the winding reversed.
    glFrontFace(GL_CW);

    // Particles as camera-facing sprites, trails as ribbons.
    std::vector<FxVertex> sprites;
    const Vector3 right = ct->right(), up = ct->up();
    for (auto& [k, cl] : m.clouds)
      for (const Particle& p : cl.particles) {
        const float t = p.age / p.life;
        // A sprite grows from 0.6 to 1.5 times its size over its life; `s` is half the width, as
        // the corners lie on either side of the centre.
        const float s = p.size * (0.6f + 0.9f * t) * 0.5f;
        Color c = p.color;
        // Fades in over the first eighth of the life and out over the whole of it. At t = 0.0625
        // the factor is 0.94 times 0.5, about 0.47.
        c.a *= (1.0f - t) * std::min(1.0f, t * 8.0f);
        const Vector3 r = right * s, u = up * s;
        const FxVertex a{p.position - r - u, {0, 0}, c}, b{p.position + r - u, {1, 0}, c},
            d{p.position + r + u, {1, 1}, c}, e{p.position - r + u, {0, 1}, c};
        sprites.insert(sprites.end(), {a, b, d, a, d, e});
      }
    // Six vertices make one sprite. The clouds do not change between cameras, so this is set and
    // not added up.
    stats_.particles = static_cast<int>(sprites.size() / 6);
    m.CollectTrails(world, camPos);
    // Ribbons can turn either side to the camera.
    glDisable(GL_CULL_FACE);
    glUseProgram(m.fx.id);
    m.fx.Mat4("uViewProj", viewProj);
    m.fx.Vec3("uCamPos", camPos);
    m.fx.Vec3("uFogColor", fogColor);
    m.fx.F("uFogDist", fogDist);
    glBindVertexArray(m.fxVao);
    glBindBuffer(GL_ARRAY_BUFFER, m.fxVbo);
    // Uploads and draws one batch. Replacing the whole buffer lets the driver hand out fresh
    // storage while the last batch is still in use. It relies on the fx program, fxVao and fxVbo
    // being bound just above.
    const auto drawFx = [&](const std::vector<FxVertex>& v, bool soft) {
      if (v.empty()) return;
      m.fx.I("uSoft", soft ? 1 : 0);
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(FxVertex)), v.data(),
                   GL_STREAM_DRAW);
      glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(v.size()));
      ++stats_.drawCalls;
    };
    drawFx(sprites, true);
    drawFx(m.trailVerts, false);
    glEnable(GL_CULL_FACE);
    // The next camera's depth clear would do nothing with the mask still off.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
  }
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(m.emptyVao);

  // Post-processing: bloom from the bright parts at a quarter size, then the vignette.
  stats_.postProcessing = post != nullptr;
  if (post) {
    glBindFramebuffer(GL_FRAMEBUFFER, m.bloomA.fbo);
    glViewport(0, 0, m.bloomA.w, m.bloomA.h);
    glUseProgram(m.bright.id);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m.scene.color);
    m.bright.I("uScene", 0);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glUseProgram(m.blur.id);
    m.blur.I("uSrc", 0);
    // Each pass blurs across from A to B and then down from B to A, as a texture cannot be read
    // and written at once. Both passes end in A, which the composite reads.
    for (int pass = 0; pass < 2; ++pass) {
      glBindFramebuffer(GL_FRAMEBUFFER, m.bloomB.fbo);
      glBindTexture(GL_TEXTURE_2D, m.bloomA.color);
      // A step of one and a half texels in texture coordinates: at a width of 480 that is
      // 0.003125.
      glUniform2f(m.blur.U("uStep"), 1.5f / m.bloomA.w, 0);
      glDrawArrays(GL_TRIANGLES, 0, 3);
      glBindFramebuffer(GL_FRAMEBUFFER, m.bloomA.fbo);
      glBindTexture(GL_TEXTURE_2D, m.bloomB.color);
      glUniform2f(m.blur.U("uStep"), 0, 1.5f / m.bloomA.h);
      glDrawArrays(GL_TRIANGLES, 0, 3);
    }
  }
  if (post) {
    // Without post-processing this is skipped, because the cameras have already drawn into
    // finalImage.
    glBindFramebuffer(GL_FRAMEBUFFER, m.finalImage.fbo);
    glViewport(0, 0, width, height);
    glUseProgram(m.composite.id);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m.scene.color);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, m.bloomA.color);
    m.composite.I("uScene", 0);
    m.composite.I("uBloom", 1);
    m.composite.I("uPost", 1);
    // A bloom of 1 gives a strength of 1.6, and the largest is 6.4.
    m.composite.F("uBloomStrength", std::clamp(post->bloom, 0.0f, 4.0f) * 1.6f);
    m.composite.F("uVignette", std::clamp(post->vignette, 0.0f, 1.0f));
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glActiveTexture(GL_TEXTURE0);
  }

  // The screen-space layers (canvases, the developer overlay) go into the picture too, so a
  // screenshot shows what the player saw.
  if (overlay_) {
    // Comes after the composite, so bloom and vignette leave the overlay alone.
    glBindFramebuffer(GL_FRAMEBUFFER, m.finalImage.fbo);
    glViewport(0, 0, width, height);
    overlay_(width, height);
  }

  // Onto the window.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, m.finalImage.fbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  // Both rectangles have the same size, so the copy is pixel for pixel and needs no filtering.
  glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glBindVertexArray(0);
  // Each call returns one pending error and clears it, so the loop runs until none is left. All
  // are counted, but each code is logged once.
  for (GLenum e = glGetError(); e != GL_NO_ERROR; e = glGetError()) {
    ++stats_.glErrors;
    m.ReportOnce(fmt::format("Renderer: OpenGL error 0x{:04x}", e));
  }
}

// Returns the last picture as tightly packed RGB, top row first. Before the first Render the
// result is empty and both sizes are 0.
std::vector<uint8_t> GlRenderer::ReadPixels(int& width, int& height) const {
  const Impl& m = *impl_;
  width = m.finalImage.w;
  height = m.finalImage.h;
  std::vector<uint8_t> rows;
  if (!m.finalImage.fbo) return rows;
  std::vector<uint8_t> px(static_cast<size_t>(width) * height * 3);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, m.finalImage.fbo);
  // By default GL pads rows to four bytes: a row 5 pixels wide would take 16 bytes instead of 15,
  // and the read would run past the buffer.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, px.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  // GL counts rows from the bottom; pictures from the top.
  rows.resize(px.size());
  const size_t stride = static_cast<size_t>(width) * 3;
  for (int y = 0; y < height; ++y)
    std::copy_n(&px[static_cast<size_t>(height - 1 - y) * stride], stride,
                &rows[static_cast<size_t>(y) * stride]);
  return rows;
}

bool GlRenderer::SaveScreenshot(const std::filesystem::path& file, std::string& why) const {
  int w = 0, h = 0;
  const std::vector<uint8_t> px = ReadPixels(w, h);
  if (px.empty()) {
    why = "nothing has been drawn yet";
    return false;
  }
  std::error_code ec;
  // An error here is not reported on its own; if the folder is missing, the write below fails and
  // says so.
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  // Written beside the target and renamed, so a half-written picture never has the name.
  const std::filesystem::path tmp = file.string() + ".tmp";
  if (!stbi_write_png(tmp.c_str(), w, h, 3, px.data(), w * 3)) {
    why = fmt::format("cannot write {}", tmp.string());
    std::filesystem::remove(tmp, ec);
    return false;
  }
  std::filesystem::rename(tmp, file, ec);
  if (ec) {
    // The message is taken before the clean-up, because `remove` writes its own result into `ec`.
    why = fmt::format("cannot write {}: {}", file.string(), ec.message());
    std::filesystem::remove(tmp, ec);
    return false;
  }
  return true;
}

}  // namespace tv
