#pragma once
#include <cassert>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace tv {

class Scene;

class GameObject final : public Object {
 public:
  using BaseClass = void;
  static constexpr const char* kTypeName = "GameObject";
  const ClassInfo& GetType() const override { return TypeOf<GameObject>(); }
  static void Reflect(Reflector<GameObject>& r);

  // A new object at the root of the scene being built (else the active scene), or under parent.
  static GameObject* Create(const std::string& name, Transform* parent = nullptr);
  ~GameObject() override;

  std::string GetName() const override { return name_; }
  const std::string& name() const { return name_; }
  void SetName(const std::string& n) { name_ = n; }
  const std::string& tag() const { return tag_; }
  void SetTag(const std::string& t) { tag_ = t; }
  bool CompareTag(std::string_view t) const { return tag_ == t; }
  int layer() const { return layer_; }
  void SetLayer(int l) { layer_ = l; }

  Transform* transform() const { return transform_; }
  Scene* scene() const { return scene_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);
  // Pending destruction (itself or an ancestor): lookups skip it.
  bool IsDestroying() const;

  template <class T>
  T* AddComponent() {
    auto c = std::make_unique<T>();
    T* raw = c.get();
    Attach(std::move(c));
    return raw;
  }
  Component* GetComponent(const ClassInfo& cls) const;
  // By class name (scene files); null for a class that cannot be made on its own.
  Component* AddComponent(const ClassInfo& cls);
  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (T* t = As<T>(c.get()); t && !c->destroyRequested_) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    AppendComponents(out);
    return out;
  }
  // GetComponents onto the end of a list the caller has (no list of its own per object).
  template <class T>
  void AppendComponents(std::vector<T*>& out) const {
    for (auto& c : components_)
      if (T* t = As<T>(c.get()); t && !c->destroyRequested_) out.push_back(t);
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Children in sibling order.
  const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
  GameObject* parentObject() const { return parent_; }

  // The blueprint this object was built from (empty for hand-built objects).
  const std::string& prefabName() const { return prefabName_; }
  void SetPrefabName(const std::string& n) { prefabName_ = n; }
  // Built by a scene file's load (scene data), not made by code while running.
  bool fromFile() const { return fromFile_; }
  void SetFromFile(bool f) { fromFile_ = f; }

  // Lookups of the loaded scenes, in the engine's fixed order (see World::ForEachObject).
  static GameObject* Find(const std::string& name);
  static GameObject* FindWithTag(const std::string& tag);
  static std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag);

 private:
  friend class World;
  friend class Transform;
  friend class Scene;
  GameObject(std::string name, Scene* scene);
  void Attach(std::unique_ptr<Component> c);
  // Depth-first over this object and its children; f returns false to stop.
  template <class T, class F>
  static bool Walk(const GameObject* go, bool includeInactive, F&& f);

  std::string name_;
  std::string tag_ = "Untagged";
  std::string prefabName_;
  int layer_ = 0;
  bool fromFile_ = false;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroyRequested_ = false;
  bool tornDown_ = false;
  Scene* scene_ = nullptr;
  GameObject* parent_ = nullptr;
  Transform* transform_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
  std::vector<std::unique_ptr<GameObject>> children_;
};

template <class T, class F>
bool GameObject::Walk(const GameObject* go, bool includeInactive, F&& f) {
  if (go->IsDestroying() || (!includeInactive && !go->activeInHierarchy_)) return true;
  for (auto& c : go->components_)
    if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyRequested_)
      if (!f(t)) return false;
  for (auto& ch : go->children_)
    if (!Walk<T>(ch.get(), includeInactive, f)) return false;
  return true;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  T* found = nullptr;
  Walk<T>(this, includeInactive, [&](T* t) {
    found = t;
    return false;
  });
  return found;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  Walk<T>(this, includeInactive, [&](T* t) {
    out.push_back(t);
    return true;
  });
  return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
  for (const GameObject* g = this; g; g = g->parent_)
    if (T* t = g->GetComponent<T>()) return t;
  return nullptr;
}

}  // namespace tv
