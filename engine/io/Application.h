#pragma once
#include <string>

namespace tv {

enum class NetworkReachability {
  NotReachable,
  ReachableViaCarrierDataNetwork,
  ReachableViaLocalAreaNetwork
};

// What the device offers the application; the platform layer provides one (not owned here).
class DeviceServices {
 public:
  virtual ~DeviceServices() = default;
  virtual void OpenURL(const std::string& url) = 0;
  virtual NetworkReachability Reachability() = 0;
};

struct Application {
  // Asks to quit. Inside a frame the quit event goes out at the end of that frame; otherwise
  // at once. The app's loop stops once isQuitting() is true.
  static void Quit();
  static bool isQuitting();

  // Web and store addresses only (http, https, market, itms-apps, mailto), no spaces or control
  // characters; anything else is refused with one logged line. With no device set the address
  // is logged.
  static void OpenURL(const std::string& url);
  static NetworkReachability internetReachability();  // no device: local network
  static std::string persistentDataPath();

  static void SetDevice(DeviceServices* device);
  static DeviceServices* device();

  // From the platform: the app went to the background (true) or came back (false); quit.
  // Components hear OnApplicationPause / OnApplicationQuit, then preferences are saved.
  static void NotifyPause(bool paused);
  static void NotifyQuit();  // once per world; later calls do nothing
};

}  // namespace tv
