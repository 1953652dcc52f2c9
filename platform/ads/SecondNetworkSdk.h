#pragma once
#include <functional>
#include <map>
#include <string>

namespace tv {

// The second ad network's banner views as the game uses them: start with a completion
// call-back; create, load, show, hide, move and destroy a view; its loaded, failed and paid
// events. The desktop and test back end simulates fill (AdSimulator's settings, failures per
// unit id) and one paid impression per shown view.
class SecondNetworkSdk {
 public:
  enum class Size { Banner, MediumRectangle };
  struct ViewEvents {
    std::function<void()> loaded;
    std::function<void(const std::string& error)> failed;
    std::function<void(long long valueMicros)> paid;
  };

  static SecondNetworkSdk& Get();

  void Initialize(std::function<void()> done);
  bool initialized() const { return initialized_; }

  int CreateView(const std::string& unitId, Size size, int position);  // a view id
  void Bind(int view, ViewEvents events);
  void Load(int view);
  void Show(int view);
  void Hide(int view);
  void SetPosition(int view, int position);
  void Destroy(int view);
  std::string ResponseInfo(int view) const;

  bool exists(int view) const { return views_.count(view) != 0; }
  bool visible(int view) const;
  std::string unitOf(int view) const;
  int loads() const { return loads_; }

  void Reset();

 private:
  struct View {
    std::string unitId;
    Size size = Size::Banner;
    int position = 0;
    bool visible = false, loaded = false, paid = false;
    ViewEvents events;
  };
  View* Find(int view);
  std::map<int, View> views_;
  int next_ = 1;
  int loads_ = 0;
  bool initialized_ = false;
};

}  // namespace tv
