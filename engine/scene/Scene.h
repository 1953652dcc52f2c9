/*
 * Holds a scene's identity and root objects; World, GameObject and Transform change it as friends,
 * while other code reads it through the accessors.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

namespace tv {

class GameObject;

class Scene {
 public:
  Scene(std::string name, int buildIndex, int handle)
      : name_(std::move(name)), buildIndex_(buildIndex), handle_(handle) {}
  const std::string& name() const { return name_; }
  int buildIndex() const { return buildIndex_; }
  int handle() const { return handle_; }
  bool isLoaded() const { return loaded_; }
  std::vector<GameObject*> GetRootGameObjects() const;
  const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }

 private:
  friend class World;
  friend class GameObject;
  friend class Transform;
  std::string name_;
  int buildIndex_;
  int handle_;
  bool loaded_ = false;
  // Owns the roots: erasing an entry destroys that object, so moving one elsewhere must move its
  // pointer out first.
  std::vector<std::unique_ptr<GameObject>> roots_;
};

}  // namespace tv
