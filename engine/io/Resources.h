#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>

namespace tv {

// Assets by path ("Catalogues/ChangeNeo"), registered by content at start-up. Loading a path
// that is missing or holds another type gives null and one logged line.
struct Resources {
  static void Register(const std::string& path, std::shared_ptr<void> asset, std::type_index type);
  template <class T>
  static void Register(const std::string& path, std::shared_ptr<T> asset) {
    Register(path, std::static_pointer_cast<void>(std::move(asset)), std::type_index(typeid(T)));
  }

  template <class T>
  static std::shared_ptr<T> Load(const std::string& path) {
    return std::static_pointer_cast<T>(LoadUntyped(path, std::type_index(typeid(T))));
  }

  static bool Exists(const std::string& path);
  static void Unregister(const std::string& path);
  static void Clear();

 private:
  static std::shared_ptr<void> LoadUntyped(const std::string& path, std::type_index want);
};

}  // namespace tv
