#pragma once
#include <functional>
#include <vector>

#include "engine/core/World.h"

namespace tv {

// Answers of the analytics and attribution services, handed to the main loop: like the real
// services they never call back inside the call that asked, and they reach the game at the end
// of a frame. Answers still waiting when the world ends are dropped with it.
class ServiceAnswers final : public WorldService {
 public:
  static constexpr FramePhase kPhase = FramePhase::EndOfFrame;
  static constexpr int kOrder = 5;
  // In the current world; with no world the answer runs at once.
  static void Post(std::function<void()> answer);
  void Run(FramePhase) override;

 private:
  std::vector<std::function<void()>> pending_;
};

}  // namespace tv
