#include "engine/io/SaveWriter.h"

#include <fmt/format.h>

#include <chrono>
#include <condition_variable>
#include <list>
#include <mutex>
#include <thread>

#include "engine/io/Debug.h"
#include "engine/io/FileUtil.h"

namespace tv {
namespace fs = std::filesystem;
namespace {
using Clock = std::chrono::steady_clock;

struct Job {
  fs::path path;
  std::shared_ptr<const std::string> data;  // shared, so the thread takes it without a copy
  uint64_t generation = 0;
  std::shared_ptr<SaveStatus> status;
  std::string what;
  bool busy = false;  // being written now: a newer snapshot queues behind it
  bool failing = false;
  int failures = 0;
  double delay = 0;
  Clock::time_point retryAt{};
  uint64_t triedInRound = 0;  // the flush round of the last attempt
  std::string lastError;
};

struct WriterState {
  std::mutex mu;
  std::condition_variable wake;  // the thread: work, or stop
  std::condition_variable done;  // flushers: an attempt finished
  std::list<Job> jobs;
  std::thread thread;
  bool running = false;
  bool stop = false;
  uint64_t round = 0;  // counts Flush calls
  double firstDelay = SaveWriter::kFirstRetrySeconds;
  double maxDelay = SaveWriter::kMaxRetrySeconds;
  // A program that ends without a quit (a test binary) still ends the thread cleanly.
  ~WriterState() {
    {
      std::lock_guard lock(mu);
      stop = true;
      wake.notify_all();
    }
    if (thread.joinable()) thread.join();
  }
};
WriterState& W() {
  static WriterState s;
  return s;
}

// With the lock held: the job to write now, or null (and when the next retry falls due).
Job* NextJob(WriterState& w, Clock::time_point now, Clock::time_point& nextDue) {
  nextDue = Clock::time_point::max();
  for (Job& j : w.jobs) {
    if (j.busy) continue;
    if (!j.failing || j.triedInRound < w.round || now >= j.retryAt) return &j;
    if (j.retryAt < nextDue) nextDue = j.retryAt;
  }
  return nullptr;
}

void Run() {
  auto& w = W();
  std::unique_lock lock(w.mu);
  while (true) {
    Clock::time_point due;
    Job* job = NextJob(w, Clock::now(), due);
    if (!job) {
      if (w.stop) break;
      if (due == Clock::time_point::max())
        w.wake.wait(lock);
      else
        w.wake.wait_until(lock, due);
      continue;
    }
    job->busy = true;
    const fs::path path = job->path;
    const std::shared_ptr<const std::string> data = job->data;
    const uint64_t round = w.round;
    lock.unlock();
    std::string error;
    const bool ok = AtomicWriteFile(path, *data, &error);
    lock.lock();
    job->busy = false;
    job->triedInRound = round;
    // A newer snapshot of the same file queued behind this one: this one is done either way.
    Job* newer = nullptr;
    for (Job& o : w.jobs)
      if (&o != job && o.path == path) newer = &o;
    if (ok) {
      uint64_t prev = job->status->written.load();
      while (prev < job->generation &&
             !job->status->written.compare_exchange_weak(prev, job->generation)) {
      }
      if (!newer) job->status->failing = false;
      if (job->failures > 0)
        Debug::Log(fmt::format("Saved the {} after {} failed attempt{}", job->what, job->failures,
                               job->failures == 1 ? "" : "s"));
    } else {
      job->status->failing = true;
      ++job->failures;
      job->failing = true;
      job->lastError = error;
      job->delay = job->failures == 1 ? w.firstDelay : std::min(job->delay * 2, w.maxDelay);
      job->retryAt = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                        std::chrono::duration<double>(job->delay));
      Debug::LogErrorLimited(
          "save " + path.string(),
          fmt::format("{}; the {} stay{} in memory and {} saved when writing works again", error,
                      job->what, job->what.ends_with('s') ? "" : "s",
                      job->what.ends_with('s') ? "are" : "is"));
      if (newer && !newer->failing) {
        // The newer snapshot inherits the back-off (a flush still tries it at once).
        newer->failing = true;
        newer->failures = job->failures;
        newer->delay = job->delay;
        newer->retryAt = job->retryAt;
        newer->lastError = job->lastError;
      }
    }
    if (ok || newer)
      for (auto it = w.jobs.begin(); it != w.jobs.end(); ++it)
        if (&*it == job) {
          w.jobs.erase(it);
          break;
        }
    w.done.notify_all();
  }
  w.running = false;
}

// With the lock held.
void EnsureRunning(WriterState& w) {
  if (w.running || w.jobs.empty()) return;
  if (w.thread.joinable()) w.thread.join();
  w.stop = false;
  w.running = true;
  w.thread = std::thread(Run);
}

bool FlushWhere(const fs::path* only) {
  auto& w = W();
  std::unique_lock lock(w.mu);
  const uint64_t round = ++w.round;
  EnsureRunning(w);
  w.wake.notify_all();
  auto settled = [&] {
    for (const Job& j : w.jobs) {
      if (only && j.path != *only) continue;
      if (j.busy || j.triedInRound < round) return false;
    }
    return true;
  };
  w.done.wait(lock, settled);
  for (const Job& j : w.jobs)
    if (!only || j.path == *only) return false;
  return true;
}
}  // namespace

void SaveWriter::Submit(const fs::path& path, std::string data, uint64_t generation,
                        std::shared_ptr<SaveStatus> status, std::string what) {
  auto& w = W();
  std::lock_guard lock(w.mu);
  for (Job& j : w.jobs) {
    if (j.path != path || j.busy) continue;
    if (generation < j.generation) return;  // never older over newer
    // The newer snapshot takes the waiting one's place; a failing file keeps its back-off.
    j.data = std::make_shared<const std::string>(std::move(data));
    j.generation = generation;
    j.status = std::move(status);
    j.what = std::move(what);
    if (!j.failing) w.wake.notify_all();
    return;
  }
  Job j;
  j.path = path;
  j.data = std::make_shared<const std::string>(std::move(data));
  j.generation = generation;
  j.status = std::move(status);
  j.what = std::move(what);
  j.triedInRound = w.round;  // a flush from now on waits for it
  w.jobs.push_back(std::move(j));
  EnsureRunning(w);
  w.wake.notify_all();
}

bool SaveWriter::Flush() { return FlushWhere(nullptr); }
bool SaveWriter::Flush(const fs::path& path) { return FlushWhere(&path); }

void SaveWriter::Stop() {
  Flush();
  auto& w = W();
  std::thread t;
  {
    std::lock_guard lock(w.mu);
    w.stop = true;
    w.wake.notify_all();
    t = std::move(w.thread);
  }
  if (t.joinable()) t.join();
  std::lock_guard lock(w.mu);
  w.running = false;
}

void SaveWriter::Resume() {
  auto& w = W();
  std::lock_guard lock(w.mu);
  EnsureRunning(w);
}

void SaveWriter::Finish() {
  Stop();
  auto& w = W();
  std::list<Job> lost;
  {
    std::lock_guard lock(w.mu);
    lost.swap(w.jobs);
  }
  for (Job& j : lost) {
    j.status->failing = true;
    Debug::LogError(
        fmt::format("Quitting with an unsaved change: the {} could not be written "
                    "after {} attempt{} ({}); that change is lost",
                    j.what, j.failures, j.failures == 1 ? "" : "s", j.lastError));
  }
}

void SaveWriter::DropPending() {
  Stop();
  auto& w = W();
  std::lock_guard lock(w.mu);
  w.jobs.clear();
}

bool SaveWriter::Pending() {
  auto& w = W();
  std::lock_guard lock(w.mu);
  return !w.jobs.empty();
}

void SaveWriter::SetRetryDelays(double first, double max) {
  auto& w = W();
  std::lock_guard lock(w.mu);
  w.firstDelay = first > 0 ? first : kFirstRetrySeconds;
  w.maxDelay = max >= w.firstDelay ? max : w.firstDelay;
}

}  // namespace tv
