#pragma once
#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/core/AssetTraits.h"
#include "engine/math/Color.h"
#include "engine/math/MathTypes.h"

namespace tv {

// A shader by name. Headless every shader is supported; a back end may say otherwise.
struct Shader {
  std::string name;
  bool isSupported = true;
  static Shader Find(const std::string& name);
};

// Surface properties by name. A Material is a handle: copies share one asset, so a change made
// through one is seen by every renderer that uses it; Clone() makes a separate asset.
//
// Every material has "_Color" and "_BaseColor" (white), "_EmissionColor" (black), "_Metallic"
// (0), "_Glossiness" (0.5) and the texture "_MainTex"; setting any other name adds it. Reading a
// name the material lacks, or using a null material, logs one error and gives a default.
class Material {
 public:
  Material() = default;  // null
  explicit Material(const std::string& name, const std::string& shader = "Standard");
  Material Clone() const;  // named "<name> (Instance)"

  explicit operator bool() const { return d_ != nullptr; }
  bool operator==(const Material& o) const { return d_ == o.d_; }
  bool SameAsset(const Material& o) const { return d_ == o.d_; }

  std::string name() const;
  void SetName(const std::string& n);
  Shader shader() const;
  void SetShader(const Shader& s);
  int renderQueue() const;
  void SetRenderQueue(int q);

  bool HasProperty(const std::string& prop) const;
  void SetColor(const std::string& prop, const Color& c);
  Color GetColor(const std::string& prop) const;
  void SetFloat(const std::string& prop, float v);
  float GetFloat(const std::string& prop) const;
  void SetInt(const std::string& prop, int v) { SetFloat(prop, static_cast<float>(v)); }
  int GetInt(const std::string& prop) const { return static_cast<int>(GetFloat(prop)); }
  void SetTexture(const std::string& prop, const std::string& texture);
  std::string GetTexture(const std::string& prop) const;
  void SetTextureOffset(const std::string& prop, const Vector2& offset);
  Vector2 GetTextureOffset(const std::string& prop) const;
  void SetTextureScale(const std::string& prop, const Vector2& scale);
  Vector2 GetTextureScale(const std::string& prop) const;
  void EnableKeyword(const std::string& k);
  void DisableKeyword(const std::string& k);
  bool IsKeywordEnabled(const std::string& k) const;

  // Shorthands for "_Color" and "_MainTex".
  Color color() const { return GetColor("_Color"); }
  void SetColor(const Color& c) { SetColor("_Color", c); }
  std::string mainTexture() const { return GetTexture("_MainTex"); }
  void SetMainTexture(const std::string& t) { SetTexture("_MainTex", t); }
  Vector2 mainTextureOffset() const { return GetTextureOffset("_MainTex"); }
  void SetMainTextureOffset(const Vector2& o) { SetTextureOffset("_MainTex", o); }

 private:
  struct Texture {
    std::string name;
    Vector2 offset{0, 0};
    Vector2 scale{1, 1};
  };
  struct Data {
    std::string name;
    Shader shader;
    int renderQueue = 2000;
    std::map<std::string, Color> colors;
    std::map<std::string, float> floats;
    std::map<std::string, Texture> textures;
    std::set<std::string> keywords;
  };
  bool Usable(const char* what, const std::string& prop) const;
  Texture* FindTexture(const std::string& prop, const char* what) const;
  std::shared_ptr<Data> d_;
};

// Materials are assets by path (content's catalogues name each material by its path).
template <>
struct AssetTraits<Material> {
  static constexpr const char* kType = "Material";
  static std::string PathOf(const Material& m) { return m ? m.name() : std::string(); }
  static Material Load(const std::string& path);
};

}  // namespace tv
