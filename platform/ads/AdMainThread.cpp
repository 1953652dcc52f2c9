#include "platform/ads/AdMainThread.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/World.h"
#include "engine/io/Debug.h"

namespace tv {
namespace {
std::thread::id g_main = std::this_thread::get_id();
class AdThreadBridge;
thread_local AdThreadBridge* tl_bridge = nullptr;  // set on the worker: the bridge it serves

// One service owns both the worker and the main-loop queue, so the worker is joined before
// the queue it posts into goes away.
class AdThreadBridge final : public WorldService {
 public:
  static constexpr FramePhase kPhase = FramePhase::EndOfFrame;
  static constexpr int kOrder = 1;  // just after the simulated networks' own answers

  ~AdThreadBridge() override {
    {
      std::lock_guard<std::mutex> lock(m_);
      stop_ = true;
      jobs_.clear();
    }
    cv_.notify_all();
    if (worker_.joinable()) worker_.join();
  }

  void Post(std::function<void()> call) {
    std::lock_guard<std::mutex> lock(m_);
    posted_.push_back(std::move(call));
  }

  void OnWorker(std::function<void()> call) {
    {
      std::lock_guard<std::mutex> lock(m_);
      if (!worker_.joinable()) worker_ = std::thread([this] { Loop(); });
      jobs_.push_back(std::move(call));
      ++busy_;
    }
    cv_.notify_all();
  }

  void Drain() {
    std::unique_lock<std::mutex> lock(m_);
    idle_.wait(lock, [this] { return busy_ == 0; });
  }

  int pending() {
    std::lock_guard<std::mutex> lock(m_);
    return static_cast<int>(posted_.size() + jobs_.size());
  }

  // What the worker is still answering lands in this frame, so headless runs repeat exactly;
  // an answer that starts another (a load after a start) follows in the same frame, a few deep.
  void Run(FramePhase) override {
    for (int pass = 0; pass < 8; ++pass) {
      Drain();
      std::vector<std::function<void()>> now;
      {
        std::lock_guard<std::mutex> lock(m_);
        now.swap(posted_);
      }
      if (now.empty()) return;
      for (auto& c : now) c();
    }
  }

 private:
  void Loop() {
    tl_bridge = this;
    std::unique_lock<std::mutex> lock(m_);
    for (;;) {
      cv_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
      if (stop_) return;
      auto job = std::move(jobs_.front());
      jobs_.pop_front();
      lock.unlock();
      job();
      lock.lock();
      if (--busy_ == 0) idle_.notify_all();
    }
  }

  std::mutex m_;
  std::condition_variable cv_, idle_;
  std::deque<std::function<void()>> jobs_;
  std::vector<std::function<void()>> posted_;
  int busy_ = 0;
  bool stop_ = false;
  std::thread worker_;
};

AdThreadBridge* Bridge() {
  World* w = World::TryCurrent();
  return w ? &w->Service<AdThreadBridge>() : nullptr;
}
}  // namespace

void AdMainThread::Post(std::function<void()> call) {
  // Posting from the worker goes to the bridge that runs it (joined before it goes away).
  if (tl_bridge) {
    tl_bridge->Post(std::move(call));
    return;
  }
  if (AdThreadBridge* b = Bridge()) b->Post(std::move(call));
}

void AdMainThread::OnWorker(std::function<void()> call) {
  AdThreadBridge* b = Bridge();
  if (!b) {
    Debug::LogError("Ads: an answer came with no running world; dropped");
    return;
  }
  b->OnWorker(std::move(call));
}

bool AdMainThread::IsMainThread() { return std::this_thread::get_id() == g_main; }

void AdMainThread::Drain() {
  if (AdThreadBridge* b = Bridge()) b->Drain();
}

int AdMainThread::pendingCount() {
  AdThreadBridge* b = Bridge();
  return b ? b->pending() : 0;
}

}  // namespace tv
