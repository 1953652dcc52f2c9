#pragma once
#include <string>
#include <vector>

#include "engine/core/Ref.h"

namespace tv {

class MonoBehaviour;
struct OpInfo;

// Delayed calls by operation name (Invoke, InvokeRepeating), on game time. A call keeps waiting
// while its component is disabled or its object inactive, and is dropped once either is destroyed.
class DelayedCallQueue {
 public:
  // Schedules `method` of `target` at now + delay (then every `period` when above 0). An unknown
  // operation or one that takes an argument is one logged error and nothing scheduled.
  bool Add(MonoBehaviour* target, const std::string& method, double now, float delay, float period);
  // Every call of `target` (of `method` when given) is dropped.
  void Cancel(const MonoBehaviour* target, const std::string* method);
  bool IsInvoking(const MonoBehaviour* target, const std::string* method) const;
  // Runs the calls due at `now`, earliest first, ties in the order they were asked for. Calls
  // asked for while this runs wait for the next run, even when already due.
  void RunDue(double now);
  size_t size() const { return entries_.size(); }
  void Clear() { entries_.clear(); }

 private:
  struct Entry {
    Ref<MonoBehaviour> target;
    const OpInfo* op;
    double due;
    double period;
    unsigned long long seq;
    bool cancelled;
  };
  void Push(Entry e);

  std::vector<Entry> entries_;  // binary heap on (due, seq)
  unsigned long long seq_ = 0;
};

}  // namespace tv
