#pragma once
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace tv {

// How far one file's saves have got; shared by its owner and the writer thread.
struct SaveStatus {
  std::atomic<uint64_t> written{0};  // newest generation on disk
  std::atomic<bool> failing{false};  // the last attempt failed; a retry is due
};

// The one thread that writes saves, so a preference or profile save never stalls a frame with
// its fsyncs. The caller takes a snapshot of the whole file and hands it over; the writer writes
// it atomically, at once. For each file only the newest snapshot is ever written: an older one
// still waiting is dropped when a newer one comes, and one file's saves go out strictly in order,
// so an earlier value never lands over a later one. A failed write is kept and tried again with
// growing pauses until it works or the game quits; its error lines are rate-limited.
class SaveWriter {
 public:
  // Hands over the whole new content of `path` (generation counts up per file); returns at once.
  // `what` names the file in log lines ("preferences", "profile store").
  static void Submit(const std::filesystem::path& path, std::string data, uint64_t generation,
                     std::shared_ptr<SaveStatus> status, std::string what);
  // Waits until every file handed over so far is on disk or has failed once more after this
  // call; true when all are on disk. Files: all, or only `path`.
  static bool Flush();
  static bool Flush(const std::filesystem::path& path);
  // Flush, then join the thread (pause). What still fails stays queued; Resume or the next Submit
  // starts the thread again.
  static void Stop();
  static void Resume();
  // Flush and join, then give up on what still fails, logging each file whose last change is not
  // on disk (quit, world teardown).
  static void Finish();
  static bool Pending();
  // Tests: forget what still waits, as a killed process would.
  static void DropPending();
  // Pause before the first retry, doubling up to `max` (seconds).
  static void SetRetryDelays(double first, double max);
  static constexpr double kFirstRetrySeconds = 0.05;
  static constexpr double kMaxRetrySeconds = 5.0;
};

}  // namespace tv
