/*
 * Supplies the GLSL source for each drawing stage as C++ string constants. Scene geometry goes
 * through a depth pass and then a lit pass that looks up that depth through vLight; sky, particles
 * and trails share its camera and fog inputs. The full-screen stages pick out bright areas, blur
 * them and add them back in the final picture. The strings meet the C++ code only through uniform
 * names and attribute locations, so a rename on one side has to be matched on the other. Strings
 * without a #version line are fragments to be joined behind one before compiling.
 */
#pragma once

// GLSL 3.30 core sources of the renderer.
namespace tv::shaders {

// Lit meshes: a directional light with a PCF shadow map, hemisphere ambient, Blinn-Phong
// highlights whose size and strength follow glossiness and metallic, a sky reflection on glossy
// surfaces, emission and distance fog.
inline constexpr const char* kLitVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat3 uNormalMat;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform vec4 uUvST;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec4 vLight;
void main() {
  vec4 w = uModel * vec4(aPos, 1.0);
  vWorld = w.xyz;
  vNormal = uNormalMat * aNormal;
  vUv = aUv * uUvST.xy + uUvST.zw;
  vColor = aColor;
  vLight = uLightViewProj * w;
  gl_Position = uViewProj * w;
}
)";

// Goes between a #version line and a fragment body that calls Sky(), and also declares the sky
// colours which the lit body reuses for ambient light. Both d and uSunDir must be unit vectors,
// since the sun's disc comes from the 900th power of their dot product. Below the horizon the
// ground colour is reached in full at y = -1/6. Looking straight at the sun adds 6.18 times
// uSunColor, far above 1, which bloom can pick up only if the render target keeps such values.
inline constexpr const char* kSkyFunctions = R"(
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
uniform vec3 uGroundColor;
uniform vec3 uSunDir;    // towards the sun
uniform vec3 uSunColor;
vec3 Sky(vec3 d) {
  float y = d.y;
  vec3 c = y > 0.0 ? mix(uSkyHorizon, uSkyTop, pow(y, 0.55))
                   : mix(uSkyHorizon, uGroundColor, clamp(-y * 6.0, 0.0, 1.0));
  float s = max(dot(d, uSunDir), 0.0);
  c += uSunColor * (pow(s, 900.0) * 6.0 + pow(s, 12.0) * 0.18);
  return c;
}
)";

// Needs kSkyFunctions in front of it for Sky(), uSkyTop and uGroundColor. Points outside the
// shadow map count as lit, and the depth bias grows from 0.0012 to 0.0042 as light grazes the
// surface, against self-shadowing. A w of -2 marks a point light because no cosine falls below -1;
// uLocalCount may not exceed the array size of 8. Gloss 0 to 1 gives exponents 4 to 2048, with a
// factor that brightens highlights as they shrink. Grid lines lie at multiples of 5 world units,
// kept about a pixel wide by fwidth. Fog covers 63% at uFogDist; zero turns it off.
inline constexpr const char* kLitFsBody = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec4 vLight;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform float uMetallic;
uniform float uGloss;
uniform vec3 uLightDir;  // the way the light travels
uniform vec3 uLightColor;
uniform float uShadowStrength;
uniform int uShadows;
uniform sampler2DShadow uShadowMap;
uniform sampler2D uTex;
uniform int uHasTex;
uniform int uWorldGrid;
uniform vec3 uCamPos;
uniform vec3 uFogColor;
uniform float uFogDist;
uniform int uLocalCount;
uniform vec4 uLocalPos[8];  // xyz, range
uniform vec4 uLocalDir[8];  // xyz, cosine of the spot's half angle (-2: a point light)
uniform vec3 uLocalColor[8];
out vec4 fragColor;

// Point and spot lights: a smooth fall-off to nothing at the range.
vec3 LocalLights(vec3 n, vec3 diffuse) {
  vec3 sum = vec3(0.0);
  for (int i = 0; i < uLocalCount; ++i) {
    vec3 d = uLocalPos[i].xyz - vWorld;
    float dist = length(d);
    float fall = clamp(1.0 - dist / uLocalPos[i].w, 0.0, 1.0);
    if (fall <= 0.0) continue;
    vec3 l = d / max(dist, 1e-4);
    float spot = 1.0;
    if (uLocalDir[i].w > -1.5)
      spot = smoothstep(uLocalDir[i].w, mix(uLocalDir[i].w, 1.0, 0.25), dot(-l, uLocalDir[i].xyz));
    sum += diffuse * uLocalColor[i] * max(dot(n, l), 0.0) * fall * fall * spot;
  }
  return sum;
}

float ShadowLight(vec3 n) {
  if (uShadows == 0) return 1.0;
  vec3 p = vLight.xyz / vLight.w * 0.5 + 0.5;
  if (p.z >= 1.0 || p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0) return 1.0;
  float bias = 0.0012 + 0.003 * (1.0 - abs(dot(n, uLightDir)));
  // Four filtered taps (each already a 2 x 2 comparison): soft enough, cheap on a CPU renderer.
  vec2 texel = 0.75 / vec2(textureSize(uShadowMap, 0));
  float s = texture(uShadowMap, vec3(p.xy + vec2(-texel.x, -texel.y), p.z - bias)) +
            texture(uShadowMap, vec3(p.xy + vec2(texel.x, -texel.y), p.z - bias)) +
            texture(uShadowMap, vec3(p.xy + vec2(-texel.x, texel.y), p.z - bias)) +
            texture(uShadowMap, vec3(p.xy + vec2(texel.x, texel.y), p.z - bias));
  return mix(1.0, s * 0.25, uShadowStrength);
}

float Grid(vec2 p) {
  vec2 q = p / 5.0;
  vec2 g = abs(fract(q - 0.5) - 0.5) / max(fwidth(q), vec2(1e-4));
  float line = 1.0 - min(min(g.x, g.y), 1.0);
  vec2 big = floor(p / 20.0);
  float tile = mod(big.x + big.y, 2.0);
  return (1.0 - 0.28 * line) * (0.94 + 0.06 * tile);
}

void main() {
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  vec4 base = uColor * vColor;
  if (uHasTex == 1) base *= texture(uTex, vUv);
  if (uWorldGrid == 1) {
    vec3 an = abs(n);
    vec2 p = an.y > 0.5 ? vWorld.xz : (an.x > an.z ? vWorld.zy : vWorld.xy);
    base.rgb *= Grid(p);
  }
  vec3 L = -uLightDir;
  vec3 V = normalize(uCamPos - vWorld);
  float ndl = max(dot(n, L), 0.0);
  float lit = ndl * ShadowLight(n);
  vec3 H = normalize(L + V);
  float shininess = exp2(mix(2.0, 11.0, uGloss));
  vec3 specularColor = mix(vec3(0.04), base.rgb, uMetallic);
  float highlight = pow(max(dot(n, H), 0.0), shininess) * (shininess + 8.0) / 25.0;
  vec3 ambient = mix(uGroundColor * 0.9, uSkyTop, n.y * 0.5 + 0.5) * 0.55;
  vec3 diffuse = base.rgb * (1.0 - 0.75 * uMetallic);
  float fresnel = pow(1.0 - max(dot(n, V), 0.0), 4.0);
  vec3 env = Sky(reflect(-V, n)) * mix(specularColor, vec3(1.0), fresnel) * uGloss * 0.6;
  vec3 c = diffuse * (ambient + uLightColor * lit) + specularColor * highlight * uLightColor * lit + env +
           LocalLights(n, diffuse) + uEmission;
  if (uFogDist > 0.0) {
    float d = length(vWorld - uCamPos) / uFogDist;
    c = mix(c, uFogColor, 1.0 - exp(-d * d));
  }
  fragColor = vec4(c, base.a);
}
)";

// Reads the position from location 0 as kLitVs does, so the same vertex layout serves both. For
// shadows, uMvp must contain the same light matrix that kLitVs receives as uLightViewProj, or the
// lookups land in the wrong place.
inline constexpr const char* kDepthVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
uniform mat4 uMvp;
void main() { gl_Position = uMvp * vec4(aPos, 1.0); }
)";
// Empty on purpose: the rasteriser writes depth by itself, and no colour output is declared.
inline constexpr const char* kDepthFs = R"(#version 330 core
void main() {}
)";

// A full-screen triangle; vNdc carries the clip position for the sky's view rays.
inline constexpr const char* kFullscreenVs = R"(#version 330 core
out vec2 vUv;
out vec2 vNdc;
void main() {
  vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
  vUv = p;
  vNdc = p * 2.0 - 1.0;
  gl_Position = vec4(vNdc, 1.0, 1.0);
}
)";

// Follows kSkyFunctions and takes vNdc from kFullscreenVs. Each pixel is unprojected onto the far
// plane, and subtracting uCamPos leaves the view direction, so both uniforms must come from the
// same camera. The triangle sits at depth 1, so a GL_LESS test against a buffer cleared to 1 would
// reject it.
inline constexpr const char* kSkyFsBody = R"(
in vec2 vNdc;
uniform mat4 uInvViewProj;
uniform vec3 uCamPos;
out vec4 fragColor;
void main() {
  vec4 far = uInvViewProj * vec4(vNdc, 1.0, 1.0);
  vec3 d = normalize(far.xyz / far.w - uCamPos);
  fragColor = vec4(Sky(d), 1.0);
}
)";

// Particles and trails: coloured, unlit, fogged; soft round sprites when uSoft is 1.
inline constexpr const char* kFxVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
out vec3 vWorld;
void main() {
  vUv = aUv;
  vColor = aColor;
  vWorld = aPos;
  gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";
// With uSoft at 0 the alpha fades towards both edges of v, so a strip needs v running across its
// width: v = 0.5 stays full, v = 0.1 keeps about 61%. Fog changes only the colour, with the lit
// shader's formula, so effects and meshes fade alike. Colour is not multiplied by alpha here;
// blending has to do that.
inline constexpr const char* kFxFs = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
in vec3 vWorld;
uniform int uSoft;
uniform vec3 uCamPos;
uniform vec3 uFogColor;
uniform float uFogDist;
out vec4 fragColor;
void main() {
  vec4 c = vColor;
  if (uSoft == 1) {
    float r = length(vUv * 2.0 - 1.0);
    c.a *= smoothstep(1.0, 0.35, r);
  } else {
    c.a *= smoothstep(0.0, 0.35, 1.0 - abs(vUv.y * 2.0 - 1.0));
  }
  if (uFogDist > 0.0) {
    float d = length(vWorld - uCamPos) / uFogDist;
    c.rgb = mix(c.rgb, uFogColor, 1.0 - exp(-d * d));
  }
  if (c.a < 0.003) discard;
  fragColor = c;
}
)";

// Post-processing: the bright parts, a separable blur, and the final picture.
inline constexpr const char* kBrightFs = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uScene;
out vec4 fragColor;
void main() {
  vec3 c = texture(uScene, vUv).rgb;
  float l = max(max(c.r, c.g), c.b);
  fragColor = vec4(c * smoothstep(0.75, 1.4, l), 1.0);
}
)";
// Blurs along one axis per pass; uStep is the tap spacing in texture coordinates. A horizontal and
// a vertical pass cost 18 reads instead of 81. The weights total 0.227 + 2 * 0.386 = 0.999, so
// brightness holds over repeated passes. The source must not be the texture being drawn into.
inline constexpr const char* kBlurFs = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uSrc;
uniform vec2 uStep;
out vec4 fragColor;
void main() {
  const float w[5] = float[](0.227, 0.194, 0.122, 0.054, 0.016);
  vec3 c = texture(uSrc, vUv).rgb * w[0];
  for (int i = 1; i < 5; ++i) {
    c += texture(uSrc, vUv + uStep * float(i)).rgb * w[i];
    c += texture(uSrc, vUv - uStep * float(i)).rgb * w[i];
  }
  fragColor = vec4(c, 1.0);
}
)";
// The scene is fetched by pixel position, so it must match the target's size with the viewport at
// the origin, while bloom is sampled by vUv and may be smaller. In a corner the vignette reaches v
// = 1, so uVignette = 0.25 leaves 60% of the light. Clamping comes last so that bloom is added to
// unclipped values.
inline constexpr const char* kCompositeFs = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uScene;
uniform sampler2D uBloom;
uniform int uPost;
uniform float uBloomStrength;
uniform float uVignette;
out vec4 fragColor;
void main() {
  vec3 c = texelFetch(uScene, ivec2(gl_FragCoord.xy), 0).rgb;  // same size: no filtering
  if (uPost == 1) {
    c += texture(uBloom, vUv).rgb * uBloomStrength;
    vec2 d = vUv - 0.5;
    float v = smoothstep(0.25, 0.75, length(d) * 1.35);
    c *= 1.0 - uVignette * 1.6 * v;
    c = mix(vec3(dot(c, vec3(0.299, 0.587, 0.114))), c, 1.12);  // a touch more colour
  }
  fragColor = vec4(clamp(c, 0.0, 1.0), 1.0);
}
)";

}  // namespace tv::shaders
