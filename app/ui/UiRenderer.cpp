/*
 * Draws the laid-out UI with one shader program, quad by quad from back to front, then the ad
 * placeholders on top. Each frame Render rebuilds the layout, binds the GL state that Impl's
 * helpers count on, and turns every visible item's components into quads; text and icons go
 * through TextRenderer's bitmaps, which Impl::Texture uploads once per bitmap id. Sprites are not
 * loaded: a colour worked out from the name and a short label stand in for them. Init must
 * succeed, with a GL context current, before Render is called. At the end of the frame, Sweep
 * frees textures that have gone unused.
 */
#include "app/ui/UiRenderer.h"

#include "app/render/GlProgram.h"

#include <epoxy/gl.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/io/Debug.h"
#include "engine/scene/AssetCatalog.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/monetisation/AdManager.h"
#include "platform/ads/MediationSdk.h"
#include "platform/ads/SecondNetworkSdk.h"

namespace tv {
namespace {

// Takes positions in pixels from the lower left, as UiLayout gives them: on a screen 1920 wide, x
// = 960 becomes 0 and x = 1920 becomes 1 in clip space.
const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
uniform vec2 uScreen;
out vec2 vUv;
void main() {
  vUv = aUv;
  gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// uMode 0: flat colour, 1: text (texture alpha), 2: sprite placeholder (rounded, shaded, rimmed).
// Fill: uFill.x method (-1 none, 0 horizontal, 1 vertical, 2 radial 90, 3 radial 180, 4 radial
// 360), uFill.y amount, uFill.z origin, uFill.w clockwise.
const char* kFragment = R"(#version 330 core
in vec2 vUv;
uniform int uMode;
uniform vec4 uColor;
uniform vec2 uSize;
uniform float uRadius;
uniform vec4 uFill;
uniform sampler2D uTex;
out vec4 frag;
const float PI = 3.14159265;
// Share of the sweep from angle `s` (radians) to direction `d`, over `span`.
float Swept(vec2 d, float s, float span, bool cw) {
  float a = atan(d.y, d.x);
  float delta = cw ? s - a : a - s;
  return mod(delta + 8.0 * PI, 2.0 * PI) / span;
}
// No arrays: the software rasteriser runs array code per pixel far slower.
bool Filled(vec2 uv) {
  int m = int(uFill.x);
  if (m < 0) return true;
  float amount = uFill.y;
  float o = float(int(uFill.z) & 3);
  bool cw = uFill.w > 0.5;
  if (amount <= 0.0) return false;
  if (m == 0) return o == 0.0 ? uv.x <= amount : uv.x >= 1.0 - amount;
  if (m == 1) return o == 0.0 ? uv.y <= amount : uv.y >= 1.0 - amount;
  float q = PI * 0.5;
  // Origins: 360 bottom, right, top, left; 180 bottom, left, top, right; 90 the corners from
  // the lower left, clockwise.
  if (m == 4) return Swept(uv - 0.5, (o - 1.0) * q, 2.0 * PI, cw) <= amount;
  if (m == 3) {
    vec2 c = o == 0.0 ? vec2(0.5, 0.0) : o == 1.0 ? vec2(0.0, 0.5) : o == 2.0 ? vec2(0.5, 1.0) : vec2(1.0, 0.5);
    float s = (2.0 - o) * q + (cw ? 0.0 : PI);
    return Swept(uv - c, s, PI, cw) <= amount;
  }
  vec2 c = o == 0.0 ? vec2(0.0) : o == 1.0 ? vec2(0.0, 1.0) : o == 2.0 ? vec2(1.0) : vec2(1.0, 0.0);
  float s = (1.0 - o) * q + (cw ? 0.0 : -q);
  return Swept(uv - c, s, q, cw) <= amount;
}
void main() {
  if (!Filled(vUv)) discard;
  vec4 c = uColor;
  if (uMode == 1) {
    c.a *= texture(uTex, vUv).r;
  } else if (uMode == 2) {
    vec2 p = vUv * uSize;
    vec2 q = abs(p - uSize * 0.5) - (uSize * 0.5 - vec2(uRadius));
    float dist = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - uRadius;
    c.a *= clamp(0.5 - dist, 0.0, 1.0);
    float rim = smoothstep(-3.0, -1.5, dist);
    c.rgb *= mix(0.85, 1.1, vUv.y);
    c.rgb = mix(c.rgb, c.rgb * 0.55, rim);
  }
  if (c.a <= 0.002) discard;
  frag = c;
}
)";

// 32-bit FNV-1a; the unsigned product wraps by design. Unlike std::hash, it gives a name the same
// value on every platform, so its colour never changes.
uint32_t Hash(const std::string& s) {
  uint32_t h = 2166136261u;
  for (unsigned char c : s) h = (h ^ c) * 16777619u;
  return h;
}

// A sprite's own colour, so two sprites never look alike even untinted.
Color SpriteColour(const std::string& name) {
  // The hue runs from 0 to just under 6, one unit per switch case. With h % 360 = 90 the hue is
  // 1.5 and x is 0.5, so case 1 gives (0.5, 1, 0) and the result is (0.625, 0.9, 0.35).
  const uint32_t h = Hash(name);
  const float hue = static_cast<float>(h % 360) / 60.0f;
  const float x = 1 - std::abs(std::fmod(hue, 2.0f) - 1);
  float r = 0, g = 0, b = 0;
  switch (static_cast<int>(hue)) {
    case 0:
      r = 1, g = x;
      break;
    case 1:
      r = x, g = 1;
      break;
    case 2:
      g = 1, b = x;
      break;
    case 3:
      g = x, b = 1;
      break;
    case 4:
      r = x, b = 1;
      break;
    default:
      r = 1, b = x;
      break;
  }
  // Keeps each channel between 0.35 and 0.9, so that multiplying by a tint still leaves something
  // of that tint in all three.
  const float lo = 0.35f, span = 0.55f;
  return {lo + span * r, lo + span * g, lo + span * b, 1};
}

// "UI/PlayButton" -> "PB": the icon of a sprite that has no label of its own.
std::string Initials(const std::string& sprite) {
  const size_t slash = sprite.find_last_of('/');
  const std::string n = slash == std::string::npos ? sprite : sprite.substr(slash + 1);
  std::string out;
  for (size_t i = 0; i < n.size() && out.size() < 2; ++i) {
    const char c = n[i];
    // A word starts at the first character or at a capital after a non-capital, so "HUDPanel"
    // gives only "H": its P follows another capital. In "_PlayIcon" the underscore counts as a
    // start but is not alphanumeric, which leaves "PI".
    const bool start = i == 0 || (std::isupper(static_cast<unsigned char>(c)) &&
                                  !std::isupper(static_cast<unsigned char>(n[i - 1])));
    if (start && std::isalnum(static_cast<unsigned char>(c)))
      out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return out;
}

// A button's name as its label: "PauseButton" -> "Pause"; a square face shows the initials.
std::string Label(const std::string& name, float aspect) {
  // The size test leaves an object named just "Button" whole. "_btn" is tried before "btn", so
  // "play_btn" becomes "play" and not "play_".
  std::string n = name;
  for (const char* tail : {"Button", "Btn", "_btn", "btn"})
    if (n.size() > std::strlen(tail) && n.ends_with(tail)) n.resize(n.size() - std::strlen(tail));
  // "Pause" on a square face becomes "P"; "Map" is short enough to stay.
  if (aspect < 1.6f && n.size() > 3) return Initials(n);
  return n;
}

// What a placeholder face shows: a catalogued sprite's own glyph, else the initials of the
// sprite, or the object's name for a control without one.
std::string FaceIcon(const std::string& sprite, const std::string& objectName, float aspect) {
  if (sprite.empty()) return Label(objectName, aspect);
  if (const std::string* glyph = SpriteGlyph(sprite)) return *glyph;
  return Initials(sprite);
}

// Looks at the object itself and its active descendants. Render asks this before it puts an icon
// on a face, so that a control with a label of its own does not get a second one on top.
bool HasTextBelow(const GameObject* go) {
  if (auto* t = go->GetComponent<Text>(); t && t->enabled() && !t->text.empty()) return true;
  for (const auto& c : go->children())
    if (c->activeSelf() && HasTextBelow(c.get())) return true;
  return false;
}

}  // namespace

// Holds the GL objects and the drawing helpers. Quad expects Render to have put the program in use
// and bound the vertex array and the buffer.
struct UiRenderer::Impl {
  GLuint program = 0, vao = 0, vbo = 0;
  GLint uScreen = -1, uMode = -1, uColor = -1, uSize = -1, uRadius = -1, uFill = -1, uTex = -1;
  struct Tex {
    GLuint id = 0;
    int w = 0, h = 0;
    long used = 0;
  };
  // Ids are never reused, so an old texture cannot be taken for that of a newer text.
  std::unordered_map<long, Tex> textures;  // by bitmap id
  long frame = 0;
  static constexpr size_t kQuads = 4096;
  size_t next = kQuads;  // the next free quad in the vertex buffer; full: orphan it

  // The GL context must still be current here, so the renderer has to be destroyed before the
  // context is.
  ~Impl() {
    for (auto& [k, t] : textures) glDeleteTextures(1, &t.id);
    if (vbo) glDeleteBuffers(1, &vbo);
    if (vao) glDeleteVertexArrays(1, &vao);
    if (program) glDeleteProgram(program);
  }

  // Rounds outwards so that partly covered edge pixels are kept: 10.4 to 20.2 becomes 10 to 21, a
  // width of 11. An inverted clip is held at 0, since glScissor rejects negative sizes.
  void Clip(const UiBox& c) {
    const int x0 = static_cast<int>(std::floor(c.x0)), y0 = static_cast<int>(std::floor(c.y0));
    const int x1 = static_cast<int>(std::ceil(c.x1)), y1 = static_cast<int>(std::ceil(c.y1));
    glScissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
  }

  // Draws one box right away. A null `fill` means the whole box. `flipV` is for text bitmaps:
  // their first row is the top one, but GL puts the first uploaded row at v = 0, the bottom of the
  // quad.
  void Quad(const UiBox& b, const Color& c, int mode, float radius = 0,
            const float fill[4] = nullptr, bool flipV = false) {
    const float v0 = flipV ? 1.0f : 0.0f, v1 = flipV ? 0.0f : 1.0f;
    // Two triangles of six vertices with four floats each: 24 floats, or 96 bytes, the same size
    // per quad that Init reserves.
    const float verts[] = {b.x0, b.y0, 0, v0, b.x1, b.y0, 1, v0, b.x1, b.y1, 1, v1,
                           b.x0, b.y0, 0, v0, b.x1, b.y1, 1, v1, b.x0, b.y1, 0, v1};
    // Each quad gets its own place in a buffer orphaned once per frame, so writing one never
    // waits for the driver to finish drawing the one before.
    if (next >= kQuads) {
      // Allocating again with no data gives new storage while pending draws keep the old one. A
      // frame with more than 4096 quads comes here again in the middle of drawing.
      glBufferData(GL_ARRAY_BUFFER, kQuads * sizeof verts, nullptr, GL_STREAM_DRAW);
      next = 0;
    }
    glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(next * sizeof verts), sizeof verts,
                    verts);
    glUniform1i(uMode, mode);
    glUniform4f(uColor, c.r, c.g, c.b, c.a);
    glUniform2f(uSize, b.x1 - b.x0, b.y1 - b.y0);
    glUniform1f(uRadius, radius);
    // Method -1 makes the shader's Filled return true at once, so the other three values do not
    // matter.
    static const float none[4] = {-1, 1, 0, 1};
    glUniform4fv(uFill, 1, fill ? fill : none);
    // The first vertex must match the byte offset written above: quad 2 lies at byte 192 and
    // starts at vertex 12.
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(next * 6), 6);
    ++next;
  }

  // A new map entry has id 0, which marks it as not yet uploaded. Callers pass only bitmaps with
  // some width. The reference holds until Sweep erases the entry.
  Tex& Texture(const TextRenderer::Bitmap& bm) {
    Tex& t = textures[bm.id];
    if (!t.id) {
      glGenTextures(1, &t.id);
      glBindTexture(GL_TEXTURE_2D, t.id);
      // Bitmap rows are packed without padding. Under GL's default alignment of 4, a row 5 pixels
      // wide would be read as 8 bytes and the text would come out slanted.
      glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
      // The alpha bytes go into the red channel, which is where the shader's text mode reads its
      // coverage.
      glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, bm.width, bm.height, 0, GL_RED, GL_UNSIGNED_BYTE,
                   bm.alpha.data());
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
      t.w = bm.width;
      t.h = bm.height;
    }
    // Stamped on every use, not only on upload; Sweep goes by this number.
    t.used = frame;
    return t;
  }

  // Textures of texts not drawn for a while go.
  void Sweep(size_t cachedBitmaps) {
    // Runs on every 60th frame, or sooner when there are more textures than cached bitmaps,
    // meaning that some of their bitmaps have been evicted.
    if (frame % 60 != 0 && textures.size() <= cachedBitmaps) return;
    for (auto it = textures.begin(); it != textures.end();) {
      // At frame 120 a texture last used at 117 goes and one used at 118 stays. If its bitmap is
      // still cached, the next use simply uploads it again.
      if (frame - it->second.used > 2) {
        glDeleteTextures(1, &it->second.id);
        it = textures.erase(it);
      } else {
        ++it;
      }
    }
  }
};

UiRenderer::UiRenderer() : impl_(std::make_unique<Impl>()) {}
UiRenderer::~UiRenderer() = default;

// Fonts are set up first, then the shader, then the buffer. Each failure returns with the reason
// in `why`.
bool UiRenderer::Init(std::string& why) {
  if (!text_.Init(why)) return false;
  Impl& m = *impl_;
  m.program = LinkGlProgram(kVertex, kFragment, why);
  if (!m.program) {
    why = "UI: " + why;
    return false;
  }
  m.uScreen = glGetUniformLocation(m.program, "uScreen");
  m.uMode = glGetUniformLocation(m.program, "uMode");
  m.uColor = glGetUniformLocation(m.program, "uColor");
  m.uSize = glGetUniformLocation(m.program, "uSize");
  m.uRadius = glGetUniformLocation(m.program, "uRadius");
  m.uFill = glGetUniformLocation(m.program, "uFill");
  m.uTex = glGetUniformLocation(m.program, "uTex");
  glGenVertexArrays(1, &m.vao);
  glGenBuffers(1, &m.vbo);
  glBindVertexArray(m.vao);
  // The buffer has to be bound before the glVertexAttribPointer calls, because each of them
  // records the buffer bound at that moment in the vertex array.
  glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
  glBufferData(GL_ARRAY_BUFFER, Impl::kQuads * 24 * sizeof(float), nullptr, GL_STREAM_DRAW);
  // One vertex takes 16 bytes: the position at byte 0 and the texture coordinates at byte 8.
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), nullptr);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float),
                        reinterpret_cast<void*>(2 * sizeof(float)));
  glEnableVertexAttribArray(1);
  glBindVertexArray(0);
  return true;
}

// Draws into whatever framebuffer is bound. `width` and `height` are its size in pixels and serve
// the layout, the shader and the scissor alike, so they have to agree with the viewport.
void UiRenderer::Render(World& world, int width, int height) {
  Impl& m = *impl_;
  ++m.frame;
  m.next = Impl::kQuads;  // a fresh buffer each frame
  stats_ = {};
  layout_.Build(world, width, height);
  glUseProgram(m.program);
  glBindVertexArray(m.vao);
  // A vertex array does not remember the GL_ARRAY_BUFFER binding, and Quad's buffer writes go to
  // that binding.
  glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
  // glUniform calls act on the program in use, so they come after glUseProgram.
  glUniform2f(m.uScreen, static_cast<float>(width), static_cast<float>(height));
  glUniform1i(m.uTex, 0);
  glActiveTexture(GL_TEXTURE0);
  // Depth plays no part here: what is drawn later covers what came before, in the layout's order.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha has its own factors so that the target's alpha builds up as coverage: 0.5 over an opaque
  // pixel gives 0.5 + 1 * 0.5 = 1, where the colour factors would give 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_SCISSOR_TEST);

  GameObject* pressed = pressed_.get();
  // Gives the colour `c` in which graphic `g` of object `go` is shown. It looks for a Selectable
  // on the object and then on its direct parent, no further, and the first one found decides. `g`
  // is null for parts that have no graphic of their own, such as a slider's handle.
  const auto tint = [&](GameObject* go, const Graphic* g, Color c) {
    // A control's look: its target graphic (or its own graphic) shows pressed and disabled.
    for (GameObject* o = go; o; o = o->parentObject()) {
      auto* sel = o->GetComponent<Selectable>();
      if (!sel) {
        if (o != go) break;
        continue;
      }
      // With a target graphic set, only that graphic changes; without one, only graphics on the
      // control's own object do. A label under a button therefore keeps its colour unless it is
      // the target.
      const bool mine = sel->targetGraphic ? sel->targetGraphic.get() == g : o == go;
      if (!mine) break;
      if (!sel->IsInteractable()) {
        // Halfway to grey, then darker and fainter: opaque red (1, 0, 0) becomes about (0.47,
        // 0.12, 0.12) with alpha 0.6.
        const float grey = (c.r + c.g + c.b) / 3;
        c = {0.5f * (c.r + grey) * 0.7f, 0.5f * (c.g + grey) * 0.7f, 0.5f * (c.b + grey) * 0.7f,
             c.a * 0.6f};
      } else if (pressed && (o == pressed || pressed->transform()->IsChildOf(o->transform()))) {
        // The held object may be a child of the control, such as the label the finger landed on,
        // so being pressed somewhere below counts as well.
        c = {c.r * 0.68f, c.g * 0.68f, c.b * 0.68f, c.a};
      }
      break;
    }
    return c;
  };

  for (const UiItem& it : layout_.items()) {
    // An empty clip means that the masks above hide the item completely.
    if (it.clip.Empty()) continue;
    GameObject* go = it.go;
    const float alpha = CanvasGroup::EffectiveAlpha(go);
    if (alpha <= 0.001f) continue;
    // The scissor is the clip from the item's ancestors, not its own box, so a slider's handle or
    // a long text may reach past the box.
    m.Clip(it.clip);
    const auto* mask = go->GetComponent<Mask>();
    // Such a mask still clips its children, which the layout has already worked out; only its own
    // image is left out.
    const bool hideOwn = mask && mask->enabled() && !mask->showMaskGraphic;

    // A see-through image only catches touches (a blocker): nothing to draw.
    if (auto* img = go->GetComponent<Image>();
        img && img->enabled() && !hideOwn && img->color.a * alpha > 0.004f) {
      Color c = tint(go, img, img->color);
      c.a *= alpha;
      // Method -1 shows the whole image. For a filled image the values are passed on as plain
      // numbers, so the order of the fill method and origin enums has to match what the shader
      // compares against.
      float fill[4] = {-1, 1, 0, img->fillClockwise ? 1.0f : 0.0f};
      if (img->type == Image::Type::Filled) {
        fill[0] = static_cast<float>(img->fillMethod);
        fill[1] = img->fillAmount();
        fill[2] = static_cast<float>(img->fillOrigin);
      }
      // A control's image without a sprite is a button face still to be drawn: it gets a
      // placeholder in the colour of its object's name, labelled with the name.
      const bool control = go->GetComponent<Selectable>() != nullptr;
      // Stays empty for an image without a sprite that is not a control; that one is drawn as a
      // flat rectangle in its own colour.
      const std::string look = img->sprite.empty() && control ? go->name() : img->sprite;
      if (look.empty()) {
        m.Quad(it.box, c, 0, 0, fill);
      } else {
        const Color sc = SpriteColour(look);
        // Multiplied by the tinted colour, so the pressed and disabled looks show on placeholders
        // too.
        const Color pc{c.r * sc.r, c.g * sc.g, c.b * sc.b, c.a};
        // Half the shorter side is the limit, or the rounded corners would overlap: a box of 200 x
        // 16 pixels at scale 1.5 gets min(18, 100, 8) = 8.
        const float r = std::min(
            {12.0f * it.scale, (it.box.x1 - it.box.x0) * 0.5f, (it.box.y1 - it.box.y0) * 0.5f});
        m.Quad(it.box, pc, 2, r, fill);
        const float w = it.box.x1 - it.box.x0, h = it.box.y1 - it.box.y0;
        const std::string icon = FaceIcon(img->sprite, go->name(), w / h);
        // No icon on faces under 20 pixels either way, on filled images such as progress bars, or
        // where a text already labels the object.
        if (w >= 20 && h >= 20 && !icon.empty() && img->type != Image::Type::Filled &&
            !HasTextBelow(go)) {
          int size = static_cast<int>(std::min(w, h) * 0.45f);
          const TextRenderer::Bitmap* fit = &text_.Render(icon, size, true);
          // Shrinks by a fifth until the icon takes at most 90% of the width. From 40 the sizes go
          // 32, 25, 20, 16, 12, 9, 7, and the loop ends there even if it is still too wide. Only
          // the newest pointer is kept, since each Render call may evict an older bitmap.
          while (fit->width > w * 0.9f && size > 8)
            fit = &text_.Render(icon, size = size * 4 / 5, true);
          const auto& bm = *fit;
          if (bm.width > 0) {
            auto& tex = m.Texture(bm);
            glBindTexture(GL_TEXTURE_2D, tex.id);
            const float cx = (it.box.x0 + it.box.x1) / 2, cy = (it.box.y0 + it.box.y1) / 2;
            // Centred on the face at the bitmap's own size, and it fades along with the face
            // through c.a.
            m.Quad({cx - bm.width / 2.0f, cy - bm.height / 2.0f, cx + bm.width / 2.0f,
                    cy + bm.height / 2.0f},
                   {1, 1, 1, 0.85f * c.a}, 1, 0, nullptr, true);
          }
        }
      }
      ++stats_.quads;
    }
    // A raw image appears as a flat rectangle in its colour; its texture is not drawn.
    if (auto* raw = go->GetComponent<RawImage>(); raw && raw->enabled() && !hideOwn) {
      Color c = raw->color;
      c.a *= alpha;
      m.Quad(it.box, c, 0);
      ++stats_.quads;
    }
    if (auto* sl = go->GetComponent<Slider>(); sl && sl->enabled()) {
      // The engine's slider has no fill or handle objects: the back end draws both from its
      // value, along its direction.
      const float t = std::clamp(sl->normalizedValue(), 0.0f, 1.0f);
      const bool horiz = sl->direction == Slider::Direction::LeftToRight ||
                         sl->direction == Slider::Direction::RightToLeft;
      const bool reverse = sl->direction == Slider::Direction::RightToLeft ||
                           sl->direction == Slider::Direction::TopToBottom;
      const UiBox b = it.box;
      const float a = sl->IsInteractable() ? alpha : alpha * 0.5f;
      UiBox track = b, fillBox = b;
      // The bar is 30% of the height, at least 4 pixels, and centred. In a box from x = 100 to 300
      // a value of 0.25 puts the handle at 150, or at 250 when reversed, where the fill grows from
      // the right edge.
      if (horiz) {
        const float cy = (b.y0 + b.y1) / 2, th = std::max(4.0f, (b.y1 - b.y0) * 0.3f);
        track.y0 = fillBox.y0 = cy - th / 2;
        track.y1 = fillBox.y1 = cy + th / 2;
        const float x = reverse ? b.x1 - t * (b.x1 - b.x0) : b.x0 + t * (b.x1 - b.x0);
        (reverse ? fillBox.x0 : fillBox.x1) = x;
        m.Quad(track, {0.1f, 0.1f, 0.12f, 0.8f * a}, 2, (track.y1 - track.y0) / 2);
        m.Quad(fillBox, {0.25f, 0.7f, 1.0f, a}, 2, (track.y1 - track.y0) / 2);
        // The radius is half the side of the handle's square, which makes it a circle. It is drawn
        // last, over the end of the fill, and at either end of the track half of it lies outside
        // the box.
        const float r = std::max(6.0f, (b.y1 - b.y0) * 0.45f);
        m.Quad({x - r, cy - r, x + r, cy + r}, tint(go, nullptr, {0.95f, 0.95f, 0.95f, a}), 2, r);
      } else {
        const float cx = (b.x0 + b.x1) / 2, tw = std::max(4.0f, (b.x1 - b.x0) * 0.3f);
        track.x0 = fillBox.x0 = cx - tw / 2;
        track.x1 = fillBox.x1 = cx + tw / 2;
        // y grows upwards, so the plain direction fills from the bottom and the reversed one from
        // the top.
        const float y = reverse ? b.y1 - t * (b.y1 - b.y0) : b.y0 + t * (b.y1 - b.y0);
        (reverse ? fillBox.y0 : fillBox.y1) = y;
        m.Quad(track, {0.1f, 0.1f, 0.12f, 0.8f * a}, 2, tw / 2);
        m.Quad(fillBox, {0.25f, 0.7f, 1.0f, a}, 2, tw / 2);
        const float r = std::max(6.0f, (b.x1 - b.x0) * 0.45f);
        m.Quad({cx - r, y - r, cx + r, y + r}, {0.95f, 0.95f, 0.95f, a}, 2, r);
      }
      stats_.quads += 3;
    }
    if (auto* tg = go->GetComponent<Toggle>(); tg && tg->enabled() && !tg->graphic) {
      // A toggle without its own check mark gets a box with one.
      const float s = std::min(it.box.x1 - it.box.x0, it.box.y1 - it.box.y0);
      const UiBox box{it.box.x0, (it.box.y0 + it.box.y1 - s) / 2, it.box.x0 + s,
                      (it.box.y0 + it.box.y1 + s) / 2};
      m.Quad(box, tint(go, nullptr, {0.95f, 0.95f, 0.95f, alpha}), 2, s * 0.2f);
      if (tg->isOn()) {
        // Inset by 22% on each side, so the mark covers the middle 56% of the box.
        const float in = s * 0.22f;
        m.Quad({box.x0 + in, box.y0 + in, box.x1 - in, box.y1 - in}, {0.2f, 0.75f, 0.3f, alpha}, 2,
               s * 0.12f);
      }
      stats_.quads += 2;
    }
    if (auto* tx = go->GetComponent<Text>(); tx && tx->enabled() && !tx->text.empty()) {
      const bool bold =
          tx->fontStyle == FontStyle::Bold || tx->fontStyle == FontStyle::BoldAndItalic;
      const float w = it.box.x1 - it.box.x0, h = it.box.y1 - it.box.y0;
      // Rendered at its final pixel size and not stretched afterwards, so the glyphs stay sharp.
      // At scale 1.5 a font size of 20 becomes 30.
      int px = std::max(1, static_cast<int>(std::lround(tx->fontSize * it.scale)));
      const TextRenderer::Bitmap* bm = &text_.Render(tx->text, px, bold);
      // Best fit shrinks the text until it fits its rectangle.
      while (tx->resizeTextForBestFit && px > 6 && (bm->width > w || bm->height > h * 1.25f)) {
        // From 30 the sizes go 25, 21, 17, 14, 11, 9, 7, 6. The cast rounds down, so each step
        // above 6 is smaller and the loop ends at 6 at the latest. A height up to a quarter over
        // the box is accepted.
        px = std::max(6, static_cast<int>(px * 0.85f));
        bm = &text_.Render(tx->text, px, bold);
      }
      if (bm->width > 0) {
        // The paragraph's own direction decides: Arabic words read from the right.
        const UiBox at = PlaceText(it.box, tx->alignment, static_cast<float>(bm->width),
                                   static_cast<float>(bm->height), bm->rightToLeft);
        auto& tex = m.Texture(*bm);
        glBindTexture(GL_TEXTURE_2D, tex.id);
        Color c = tint(go, tx, tx->color);
        c.a *= alpha;
        // The quad has exactly the bitmap's size, so one texel falls on one pixel.
        m.Quad(at, c, 1, 0, nullptr, true);
        ++stats_.texts;
      }
    }
  }

  // Every ad on screen as a placeholder of its size at its anchor, labelled with the network
  // and the format. The fill is see-through so the game under it stays readable.
  glScissor(0, 0, width, height);
  // The scissor had to be opened to the full screen first, or the last item's clip would still cut
  // the panels.
  if (AdManager::Instance) {
    // At a height of 1080 this is 1.5 * 1.2 = 1.8, so a 320 x 50 banner takes 576 x 90 pixels.
    const float s = static_cast<float>(height) / UiLayout::kReferenceHeight * 1.2f;
    const auto panel = [&](AdPosition where, float w, float h, const std::string& label) {
      w *= s;
      h *= s;
      const float W = static_cast<float>(width), H = static_cast<float>(height);
      // Starts from the centre on both axes; each case overrides only the axes it pins to an edge,
      // so TopCenter keeps this x0.
      float x0 = (W - w) / 2, y0 = (H - h) / 2;
      switch (where) {
        case AdPosition::TopCenter:
          y0 = H - h;
          break;
        case AdPosition::BottomCenter:
          y0 = 0;
          break;
        case AdPosition::Centered:
          break;
        case AdPosition::TopLeft:
          x0 = 0, y0 = H - h;
          break;
        case AdPosition::TopRight:
          x0 = W - w, y0 = H - h;
          break;
        case AdPosition::BottomLeft:
          x0 = 0, y0 = 0;
          break;
        case AdPosition::BottomRight:
          x0 = W - w, y0 = 0;
          break;
      }
      const UiBox b{x0, y0, x0 + w, y0 + h};
      // A yellow frame over a light veil.
      const Color frame{0.95f, 0.9f, 0.3f, 0.95f};
      // At least 2 pixels, so the frame does not vanish on small screens. The veil is inset by the
      // same amount and does not darken the frame.
      const float t = std::max(2.0f, 3 * s);
      m.Quad({b.x0 + t, b.y0 + t, b.x1 - t, b.y1 - t}, {0.1f, 0.1f, 0.1f, 0.25f}, 0);
      m.Quad({b.x0, b.y0, b.x1, b.y0 + t}, frame, 0);
      m.Quad({b.x0, b.y1 - t, b.x1, b.y1}, frame, 0);
      m.Quad({b.x0, b.y0, b.x0 + t, b.y1}, frame, 0);
      m.Quad({b.x1 - t, b.y0, b.x1, b.y1}, frame, 0);
      const auto& bm = text_.Render(label, std::max(9, static_cast<int>(13 * s)), true);
      if (bm.width > 0) {
        auto& tex = m.Texture(bm);
        const float tx = std::round((b.x0 + b.x1 - bm.width) / 2);
        // The label hangs 4 pixels below the panel's top edge. Its yellow backing reaches 4 pixels
        // past it on the left and right, and is drawn first so that the dark text lies on it.
        const float ty = std::round(b.y1 - 4 - bm.height);
        m.Quad({tx - 4, ty - 1, tx + bm.width + 4, ty + bm.height + 1}, {0.95f, 0.9f, 0.3f, 0.95f},
               0);
        glBindTexture(GL_TEXTURE_2D, tex.id);
        m.Quad({tx, ty, tx + bm.width, ty + bm.height}, {0.1f, 0.1f, 0.12f, 1}, 1, 0, nullptr,
               true);
      }
      ++stats_.ads;
    };
    MediationSdk& sdk = MediationSdk::Get();
    // Each slot is tested on its own, so several panels can show in one frame.
    if (sdk.BannerVisible(MediationSdk::Format::Banner))
      panel(sdk.BannerPosition(MediationSdk::Format::Banner), 320, 50, "Ad · mediation · banner");
    if (sdk.BannerVisible(MediationSdk::Format::MRec))
      panel(sdk.BannerPosition(MediationSdk::Format::MRec), 300, 250, "Ad · mediation · MREC");
    const AdManager& ads = *AdManager::Instance;
    SecondNetworkSdk& second = SecondNetworkSdk::Get();
    // The view pointer is tested first, so a slot that holds no view is never asked whether it is
    // visible.
    if (ads.SmallBanner_L1 && second.visible(ads.SmallBanner_L1))
      panel(AdPosition::BottomLeft, 320, 50, "Ad · second network · banner");
    if (ads.SmallBanner_R2 && second.visible(ads.SmallBanner_R2))
      panel(AdPosition::BottomRight, 320, 50, "Ad · second network · banner");
    if (ads.MediumBannerView && second.visible(ads.MediumBannerView))
      panel(AdPosition::TopLeft, 300, 250, "Ad · second network · medium rectangle");
  }
  // Depth test and face culling stay off, so whatever draws in 3D next has to enable them itself.
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
  glUseProgram(0);
  // Comes after all drawing: the textures used in this frame already carry its number and are
  // kept.
  m.Sweep(text_.cached());
}

}  // namespace tv
