/*
 * Animates one renderer's material and its object's rotation every frame. Update blends the
 * emission colour while ChangeEmmission is on; LateUpdate runs whichever of scroll, spin, metal
 * and gloss AnimType selects. The pulses count from the time Start stored.
 */
#include "game/presentation/Animationtexture.h"

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/render/Renderer.h"
#include "engine/time/Time.h"

namespace tv {

void Animationtexture::Reflect(Reflector<Animationtexture>& r) {
  TV_FIELD(r, Animationspeed);
  TV_FIELD(r, uvOffset);
  TV_FIELD(r, AnimType);
  TV_FIELD(r, startColor);
  TV_FIELD(r, endColor);
  TV_FIELD(r, speed);
  TV_FIELD(r, ChangeEmmission);
  TV_FIELD(r, mettalicness);
  TV_FIELD(r, emission);
}

void Animationtexture::Start() { start_ = Time::time; }

void Animationtexture::Update() {
  if (!ChangeEmmission) return;
  auto* rend = GetComponent<Renderer>();
  if (!rend) return;
  const float t = static_cast<float>(Time::time - start_);
  // Swings from 0 to 1 and back: at speed 1, 1.25 s after Start gives 0.75, three quarters of the
  // way to endColor.
  const float p = Mathf::PingPong(t * speed, 1.0f);
  const Color c(startColor.r + (endColor.r - startColor.r) * p,
                startColor.g + (endColor.g - startColor.g) * p,
                startColor.b + (endColor.b - startColor.b) * p,
                startColor.a + (endColor.a - startColor.a) * p);
  rend->material().SetColor("_EmissionColor", c);
}

void Animationtexture::LateUpdate() {
  // Inside the class AnimType is the int field, which hides the enum, hence the plain numbers.
  // They are compared whole, not as bit flags: 3 is none of the four, so everything runs.
  const bool one = AnimType == 1 || AnimType == 2 || AnimType == 4 || AnimType == 8;
  auto runs = [&](int kind) { return !one || AnimType == kind; };
  auto* rend = GetComponent<Renderer>();
  const float dt = Time::deltaTime;
  const float pulse = Mathf::PingPong(static_cast<float>(Time::time - start_), 1.0f);
  if (runs(1)) {
    // The offset keeps advancing while the renderer is off; only the write to the material is
    // skipped.
    uvOffset += Animationspeed * dt;
    if (rend && rend->enabled())
      rend->material().SetTextureOffset("_MainTex", {uvOffset.x, uvOffset.y});
  }
  if (runs(2)) transform->Rotate(Animationspeed * dt);
  if (runs(4)) {
    mettalicness = pulse;
    if (rend) rend->material().SetFloat("_Metallic", mettalicness);
  }
  if (runs(8)) {
    emission = pulse;
    if (rend)
      rend->material().SetFloat("_Glossiness", emission);  // gloss, as the effect always did
  }
}

}  // namespace tv
