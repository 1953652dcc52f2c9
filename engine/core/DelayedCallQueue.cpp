/*
 * Keeps delayed calls in a binary heap ordered by due time, then by sequence number. Add resolves
 * and checks the operation once, Cancel marks entries, and RunDue pops what is due, discards
 * cancelled or dead entries and calls the rest with an empty argument.
 */
#include "engine/core/DelayedCallQueue.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/io/Debug.h"

namespace tv {
namespace {
template <class E>
bool Later(const E& a, const E& b) {
  // The std heap functions keep the greatest element in front, so ordering by later puts the
  // earliest call there.
  return a.due != b.due ? a.due > b.due : a.seq > b.seq;
}
}  // namespace

void DelayedCallQueue::Push(Entry e) {
  entries_.push_back(std::move(e));
  std::push_heap(entries_.begin(), entries_.end(), Later<Entry>);
}

bool DelayedCallQueue::Add(MonoBehaviour* target, const std::string& method, double now,
                           float delay, float period) {
  const OpInfo* op = target->GetType().FindOp(method);
  if (!op) {
    Debug::LogError(
        fmt::format("Invoke: {} has no operation {}", target->GetType().name(), method));
    return false;
  }
  if (op->arg != ValueKind::None) {
    Debug::LogError(
        fmt::format("Invoke: {}.{} takes an argument", target->GetType().name(), method));
    return false;
  }
  Push({target, op, now + std::max(0.0f, delay), period, ++seq_, false});
  return true;
}

void DelayedCallQueue::Cancel(const MonoBehaviour* target, const std::string* method) {
  // Marked rather than erased, as erasing from the middle would break the heap order. RunDue
  // discards the entry when it falls due.
  for (auto& e : entries_)
    if (e.target.get() == target && (!method || e.op->name == *method)) e.cancelled = true;
}

bool DelayedCallQueue::IsInvoking(const MonoBehaviour* target, const std::string* method) const {
  for (auto& e : entries_)
    if (!e.cancelled && e.target.get() == target && (!method || e.op->name == *method)) return true;
  return false;
}

void DelayedCallQueue::RunDue(double now) {
  const unsigned long long seqLimit = seq_;  // calls scheduled now wait for the next run
  std::vector<Entry> again;
  while (!entries_.empty() && entries_.front().due <= now) {
    std::pop_heap(entries_.begin(), entries_.end(), Later<Entry>);
    Entry e = entries_.back();
    entries_.pop_back();
    if (e.seq > seqLimit) {
      // Held outside the heap until the loop ends; pushed back at once, it would reach the front
      // again and the loop would not finish.
      again.push_back(e);
      continue;
    }
    MonoBehaviour* t = e.target.get();
    if (e.cancelled || !t || t->IsDestroying()) continue;
    if (e.period > 0) {
      // Back in the heap before the call, so the call sees itself invoking and can cancel
      // itself; its new number keeps it from running twice in this run.
      Entry next = e;
      // Counted from the old due time, not from now: due 2.0 with period 0.5, run at 3.1, is next
      // due at 2.5 and catches up one call per run.
      next.due += e.period;
      next.seq = ++seq_;
      Push(next);
    }
    e.op->call(t, Value{});
  }
  for (auto& e : again) Push(e);
}

}  // namespace tv
