#include "game/monetisation/MyAnalytics.h"

#include <fmt/format.h>

#include "engine/io/Debug.h"
#include "platform/analytics/Analytics.h"

namespace tv {

void MyAnalytics::Reflect(Reflector<MyAnalytics>&) {}

void MyAnalytics::Start() {
  // The answer only logs and talks to the service, so it needs nothing of this object.
  Analytics::CheckAndFixDependenciesAsync([](DependencyStatus status) {
    if (status == DependencyStatus::Available) {
      const AnalyticsApp& app = Analytics::DefaultInstance();
      Debug::Log("Analytics: the service started (" + app.name + ")");
      Analytics::SetAnalyticsCollectionEnabled(true);
    } else {
      Debug::LogError(fmt::format("Analytics: the service's dependencies are not available: {}",
                                  static_cast<int>(status)));
    }
  });
}

}  // namespace tv
