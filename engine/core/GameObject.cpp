/*
 * Implements the object tree: creating objects and components, searching them, and passing active
 * changes to the world. An object owns its components and children through unique pointers, so the
 * raw pointers handed out are good only while the owner keeps them. New components go through
 * Attach, which links them and then registers them with the current world. The component lookups
 * skip those pending destruction and return the first match in stored order, or null.
 */
#include "engine/core/GameObject.h"

#include "engine/core/World.h"
#include "engine/io/Debug.h"

namespace tv {

void GameObject::Reflect(Reflector<GameObject>& r) {
  r.Property("name", &GameObject::GetName, &GameObject::SetName);
  r.Property(
      "tag", [](GameObject* g) { return g->tag(); }, &GameObject::SetTag);
  r.Property("layer", &GameObject::layer, &GameObject::SetLayer);
  r.Property("activeSelf", &GameObject::activeSelf, &GameObject::SetActive);
  r.Property("activeInHierarchy", &GameObject::activeInHierarchy);
  TV_OP(r, SetActive);
}

GameObject::GameObject(std::string name, Scene* scene) : name_(std::move(name)), scene_(scene) {}

GameObject::~GameObject() {
  // Children first, then components, the transform last (others may read it while dying).
  children_.clear();
  while (components_.size() > 1) components_.pop_back();
  // Just the entry at index 0 is left; the loop destroyed the others, newest first.
  components_.clear();
}

GameObject* GameObject::Create(const std::string& name, Transform* parent) {
  return World::Current().CreateObject({}, name, parent);
}

Component* GameObject::AddComponent(const ClassInfo& cls) {
  if (!cls.create) return nullptr;
  Component* c = cls.create();
  Attach(std::unique_ptr<Component>(c));
  return c;
}

void GameObject::Attach(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  raw->gameObject = this;
  raw->transform = transform_;
  components_.push_back(std::move(c));
  // Registered last, so the world gets a component that is already owned and has its back pointers
  // set.
  World::Current().RegisterComponent({}, raw);
}

Component* GameObject::GetComponent(const ClassInfo& cls) const {
  for (auto& c : components_)
    if (!c->destroyRequested_ && c->GetType().IsA(cls)) return c.get();
  return nullptr;
}

namespace detail {
const std::vector<std::unique_ptr<Component>>& ComponentsOf(const GameObject* go) {
  return go->components();
}

Component* FindInChildren(const GameObject* go, bool includeInactive, ComponentMatch match) {
  // Ends the search for the whole branch, so children of a skipped object are not visited either.
  if (go->IsDestroying() || (!includeInactive && !go->activeInHierarchy())) return nullptr;
  for (auto& c : go->components())
    if (match(c.get()) && !c->IsDestroying()) return c.get();
  for (auto& ch : go->children())
    if (Component* c = FindInChildren(ch.get(), includeInactive, match)) return c;
  return nullptr;
}

Component* FindInParent(const GameObject* go, ComponentMatch match) {
  // Starts with go itself. Unlike the search downwards, inactive objects count here.
  for (const GameObject* g = go; g; g = g->parentObject())
    for (auto& c : g->components())
      if (match(c.get()) && !c->destroyRequested_) return c.get();
  return nullptr;
}
}  // namespace detail

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  // Called after the flag changes, so the world sees the new value; activeInHierarchy_ is not
  // touched here.
  World::Current().OnActiveChanged({}, this);
}

bool GameObject::IsDestroying() const {
  // Walks up to the root, so destroying a parent counts for its descendants without marking them
  // one by one.
  for (const GameObject* g = this; g; g = g->parent_)
    if (g->destroyRequested_) return true;
  return false;
}

GameObject* GameObject::Find(const std::string& name) {
  GameObject* found = nullptr;
  World::Current().ForEachObject(false, [&](GameObject* g) {
    if (g->name_ == name) {
      found = g;
      // False asks the walk to stop, which keeps the first match.
      return false;
    }
    return true;
  });
  return found;
}

GameObject* GameObject::FindWithTag(const std::string& tag) {
  GameObject* found = nullptr;
  World::Current().ForEachObject(false, [&](GameObject* g) {
    if (g->tag_ == tag) {
      found = g;
      return false;
    }
    return true;
  });
  return found;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(const std::string& tag) {
  std::vector<GameObject*> out;
  World::Current().ForEachObject(false, [&](GameObject* g) {
    if (g->tag_ == tag) out.push_back(g);
    return true;
  });
  return out;
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
  std::vector<GameObject*> out;
  // A root pending destruction can still be in roots_, so it is filtered out here.
  for (auto& r : roots_)
    if (!r->IsDestroying()) out.push_back(r.get());
  return out;
}

}  // namespace tv
