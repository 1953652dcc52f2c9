/*
 * Reads and writes the named properties of a shared material asset. The handle holds one shared
 * Data, so setters change what every copy sees. Setters and property reads pass through Usable,
 * which logs when the handle is null, while the plain queries such as name() and HasProperty
 * answer quietly with an empty value. Colours, floats and textures live in separate maps, so one
 * name can exist in each.
 */
#include "engine/render/Material.h"
#include "engine/io/Resources.h"

#include <fmt/format.h>

#include "engine/io/Debug.h"

namespace tv {

// There is no lookup that could fail: every name, even an unknown one, gives a supported shader.
Shader Shader::Find(const std::string& name) { return Shader{name, true}; }

Material::Material(const std::string& name, const std::string& shader)
    : d_(std::make_shared<Data>()) {
  d_->name = name;
  d_->shader = Shader::Find(shader);
  d_->colors = {{"_Color", Color::white()},
                {"_BaseColor", Color::white()},
                {"_EmissionColor", Color::black()}};
  d_->floats = {{"_Metallic", 0.0f}, {"_Glossiness", 0.5f}};
  d_->textures = {{"_MainTex", Texture{}}};
}

Material Material::Clone() const {
  Material m;
  if (!Usable("Clone", "")) return m;
  // Copies the whole Data, maps included, so later changes to either material leave the other
  // alone. Cloning a null material logs and gives null.
  m.d_ = std::make_shared<Data>(*d_);
  m.d_->name = d_->name + " (Instance)";
  return m;
}

// The gate before d_ is dereferenced; what and prop only serve the error message.
bool Material::Usable(const char* what, const std::string& prop) const {
  if (d_) return true;
  Debug::LogError(fmt::format("Material.{}({}) on a missing material", what, prop));
  return false;
}

std::string Material::name() const { return d_ ? d_->name : std::string(); }
void Material::SetName(const std::string& n) {
  if (Usable("name", n)) d_->name = n;
}
Shader Material::shader() const { return d_ ? d_->shader : Shader{}; }
void Material::SetShader(const Shader& s) {
  if (Usable("shader", s.name)) d_->shader = s;
}
int Material::renderQueue() const { return d_ ? d_->renderQueue : 0; }
void Material::SetRenderQueue(int q) {
  if (Usable("renderQueue", "")) d_->renderQueue = q;
}

bool Material::HasProperty(const std::string& p) const {
  return d_ && (d_->colors.count(p) || d_->floats.count(p) || d_->textures.count(p));
}

void Material::SetColor(const std::string& p, const Color& c) {
  // operator[] adds a missing name, which is why setters, unlike getters, have no unknown-name
  // error.
  if (Usable("SetColor", p)) d_->colors[p] = c;
}

Color Material::GetColor(const std::string& p) const {
  if (!Usable("GetColor", p)) return Color::clear();
  // find rather than operator[], so that reading a missing name does not create it.
  auto it = d_->colors.find(p);
  if (it == d_->colors.end()) {
    Debug::LogError(fmt::format("Material {} has no colour {}", d_->name, p));
    return Color::clear();
  }
  return it->second;
}

void Material::SetFloat(const std::string& p, float v) {
  if (Usable("SetFloat", p)) d_->floats[p] = v;
}

float Material::GetFloat(const std::string& p) const {
  if (!Usable("GetFloat", p)) return 0.0f;
  auto it = d_->floats.find(p);
  if (it == d_->floats.end()) {
    Debug::LogError(fmt::format("Material {} has no float {}", d_->name, p));
    return 0.0f;
  }
  return it->second;
}

// Shared by the texture getters, with what naming the caller in the log. The pointer leads into
// the map and stays valid while that entry and the asset exist.
Material::Texture* Material::FindTexture(const std::string& p, const char* what) const {
  if (!Usable(what, p)) return nullptr;
  auto it = d_->textures.find(p);
  if (it == d_->textures.end()) {
    Debug::LogError(fmt::format("Material {} has no texture {}", d_->name, p));
    return nullptr;
  }
  return &it->second;
}

void Material::SetTexture(const std::string& p, const std::string& texture) {
  if (Usable("SetTexture", p)) d_->textures[p].name = texture;
}
std::string Material::GetTexture(const std::string& p) const {
  const Texture* t = FindTexture(p, "GetTexture");
  return t ? t->name : std::string();
}
void Material::SetTextureOffset(const std::string& p, const Vector2& o) {
  // On a new name this creates a texture with an empty name and scale 1, so offset, scale and
  // texture can be set in any order.
  if (Usable("SetTextureOffset", p)) d_->textures[p].offset = o;
}
Vector2 Material::GetTextureOffset(const std::string& p) const {
  const Texture* t = FindTexture(p, "GetTextureOffset");
  return t ? t->offset : Vector2{0, 0};
}
void Material::SetTextureScale(const std::string& p, const Vector2& s) {
  if (Usable("SetTextureScale", p)) d_->textures[p].scale = s;
}
Vector2 Material::GetTextureScale(const std::string& p) const {
  const Texture* t = FindTexture(p, "GetTextureScale");
  return t ? t->scale : Vector2{1, 1};
}

void Material::EnableKeyword(const std::string& k) {
  if (Usable("EnableKeyword", k)) d_->keywords.insert(k);
}
void Material::DisableKeyword(const std::string& k) {
  if (Usable("DisableKeyword", k)) d_->keywords.erase(k);
}
bool Material::IsKeywordEnabled(const std::string& k) const {
  // A null material simply has no keywords; nothing is logged.
  return d_ && d_->keywords.count(k) > 0;
}

}  // namespace tv

namespace tv {
Material AssetTraits<Material>::Load(const std::string& path) {
  // An empty path means no material and is not looked up.
  if (path.empty()) return Material{};
  auto m = Resources::Load<Material>(path);
  // Copies the handle, not the data, so a change to the result also changes the loaded asset.
  return m ? *m : Material{};
}
}  // namespace tv
