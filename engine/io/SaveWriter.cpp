#include "engine/io/SaveWriter.h"

#include <fmt/format.h>

#include <chrono>
#include <condition_variable>
#include <list>
#include <mutex>
#include <semaphore>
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

// A snapshot on its way from the main thread to the writer: pushed without a lock, so a writer
// thread that is descheduled while holding its own lock can never stall a frame.
struct Submission {
  fs::path path;
  std::shared_ptr<const std::string> data;
  uint64_t generation = 0;
  std::shared_ptr<SaveStatus> status;
  std::string what;
  uint64_t round = 0;
  Submission* next = nullptr;
};

struct WriterState {
  std::mutex mu;                 // jobs and flags: the writer thread and flushers, never Submit
  std::condition_variable done;  // flushers: an attempt finished
  std::counting_semaphore<> wake{0};  // the thread: something came in, a flush, or stop
  std::atomic<Submission*> inbox{nullptr};
  std::list<Job> jobs;
  std::thread thread;
  std::atomic<bool> running{false};
  bool stop = false;
  std::atomic<uint64_t> round{0};  // counts Flush calls
  double firstDelay = SaveWriter::kFirstRetrySeconds;
  double maxDelay = SaveWriter::kMaxRetrySeconds;
  // A program that ends without a quit (a test binary) still ends the thread cleanly.
  ~WriterState() {
    {
      std::lock_guard lock(mu);
      stop = true;
    }
    wake.release();
    if (thread.joinable()) thread.join();
    for (Submission* n = inbox.exchange(nullptr); n;) {
      Submission* next = n->next;
      delete n;
      n = next;
    }
  }
};
WriterState& W() {
  static WriterState s;
  return s;
}

// With the lock held: what Submit pushed becomes jobs, oldest first. For each file only the newest
// snapshot waits; an older one arriving late is dropped.
void Drain(WriterState& w) {
  Submission* n = w.inbox.exchange(nullptr, std::memory_order_acquire);
  Submission* fifo = nullptr;
  while (n) {
    Submission* next = n->next;
    n->next = fifo;
    fifo = n;
    n = next;
  }
  for (n = fifo; n;) {
    std::unique_ptr<Submission> s(n);
    n = n->next;
    Job* waiting = nullptr;
    for (Job& j : w.jobs)
      if (j.path == s->path && !j.busy) waiting = &j;
    if (waiting) {
      if (s->generation < waiting->generation) continue;  // never older over newer
      // The newer snapshot takes the waiting one's place; a failing file keeps its back-off.
      waiting->data = std::move(s->data);
      waiting->generation = s->generation;
      waiting->status = std::move(s->status);
      waiting->what = std::move(s->what);
      waiting->triedInRound = std::min(waiting->triedInRound, s->round);
      continue;
    }
    Job j;
    j.path = std::move(s->path);
    j.data = std::move(s->data);
    j.generation = s->generation;
    j.status = std::move(s->status);
    j.what = std::move(s->what);
    j.triedInRound = s->round;  // a flush begun after it was handed over waits for it
    w.jobs.push_back(std::move(j));
  }
}

// With the lock held: the job to write now, or null (and when the next retry falls due).
Job* NextJob(WriterState& w, Clock::time_point now, Clock::time_point& nextDue) {
  nextDue = Clock::time_point::max();
  const uint64_t round = w.round.load();
  for (Job& j : w.jobs) {
    if (j.busy) continue;
    if (!j.failing || j.triedInRound < round || now >= j.retryAt) return &j;
    if (j.retryAt < nextDue) nextDue = j.retryAt;
  }
  return nullptr;
}

void Run() {
  auto& w = W();
  std::unique_lock lock(w.mu);
  while (true) {
    Drain(w);
    Clock::time_point due;
    Job* job = NextJob(w, Clock::now(), due);
    if (!job) {
      if (w.stop && w.inbox.load() == nullptr) break;
      w.done.notify_all();  // drained jobs may settle a flush
      lock.unlock();
      if (due == Clock::time_point::max())
        w.wake.acquire();
      else
        (void)w.wake.try_acquire_until(due);
      lock.lock();
      continue;
    }
    job->busy = true;
    const fs::path path = job->path;
    const std::shared_ptr<const std::string> data = job->data;
    const uint64_t round = w.round.load();
    lock.unlock();
    std::string error;
    const bool ok = AtomicWriteFile(path, *data, &error);
    lock.lock();
    Drain(w);  // a newer snapshot of this file may have come meanwhile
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
  if (w.running || (w.jobs.empty() && w.inbox.load() == nullptr)) return;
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
  w.wake.release();
  auto settled = [&] {
    if (w.inbox.load() != nullptr) return false;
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
  auto* n = new Submission{path,
                           std::make_shared<const std::string>(std::move(data)),
                           generation,
                           std::move(status),
                           std::move(what),
                           w.round.load(),
                           nullptr};
  n->next = w.inbox.load(std::memory_order_relaxed);
  while (!w.inbox.compare_exchange_weak(n->next, n, std::memory_order_release,
                                        std::memory_order_relaxed)) {
  }
  if (!w.running.load()) {
    // Only the first save of a run (or the first after a pause) starts the thread.
    std::lock_guard lock(w.mu);
    EnsureRunning(w);
  }
  w.wake.release();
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
    t = std::move(w.thread);
  }
  w.wake.release();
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
    Drain(w);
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
  Drain(w);
  w.jobs.clear();
}

bool SaveWriter::Pending() {
  auto& w = W();
  std::lock_guard lock(w.mu);
  return !w.jobs.empty() || w.inbox.load() != nullptr;
}

void SaveWriter::SetRetryDelays(double first, double max) {
  auto& w = W();
  std::lock_guard lock(w.mu);
  w.firstDelay = first > 0 ? first : kFirstRetrySeconds;
  w.maxDelay = max >= w.firstDelay ? max : w.firstDelay;
}

}  // namespace tv
