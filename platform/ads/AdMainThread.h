#pragma once
#include <functional>

namespace tv {

// The ad networks' threads meet the game here. A network may answer on a thread of its own
// (the simulator answers some events from a worker, as real SDKs do); nothing from there may
// touch the game, so handlers post what they do and it runs on the main loop at the end of a
// frame. Both queues belong to the current world and die with it.
struct AdMainThread {
  // Runs `call` on the main loop at the end of the current (or next) frame. Any thread.
  static void Post(std::function<void()> call);
  // Runs `call` on the network's worker thread (the simulator's way of answering off the main
  // loop). Main thread only.
  static void OnWorker(std::function<void()> call);
  static bool IsMainThread();
  // Waits for the worker's queue to empty and runs what it posted (tests, teardown).
  static void Drain();
  static int pendingCount();
};

}  // namespace tv
