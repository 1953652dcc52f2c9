#include "platform/analytics/ServiceAnswers.h"

namespace tv {

void ServiceAnswers::Post(std::function<void()> answer) {
  if (!answer) return;
  World* w = World::TryCurrent();
  if (!w) {
    answer();
    return;
  }
  w->Service<ServiceAnswers>().pending_.push_back(std::move(answer));
}

void ServiceAnswers::Run(FramePhase) {
  // An answer may ask again; that one waits for the next frame.
  std::vector<std::function<void()>> due;
  due.swap(pending_);
  for (auto& a : due) a();
}

}  // namespace tv
