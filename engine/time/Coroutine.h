#pragma once
#include <coroutine>
#include <exception>
#include <functional>
#include <utility>

namespace tv {

struct RoutineEntry;

enum class WaitKind { None, Seconds, Realtime, NextFrame, Until };

// A timed routine. Made lazily: nothing runs until StartCoroutine takes it (or a parent
// routine awaits it), so calling a routine-making operation by name only makes it.
class Routine {
 public:
  struct promise_type {
    RoutineEntry* entry = nullptr;
    std::coroutine_handle<promise_type> parent;

    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  ~Routine() {
    if (h_) h_.destroy();
  }
  Handle release() { return std::exchange(h_, {}); }
  bool valid() const { return static_cast<bool>(h_); }

  // `co_await Child();` runs the child to completion as part of this routine.
  bool await_ready() const noexcept { return !h_ || h_.done(); }
  std::coroutine_handle<> await_suspend(Handle parent) noexcept;
  void await_resume() noexcept {}

 private:
  Handle h_;
};

// Awaitables. Game time counts the scaled clock; real time does not.
struct WaitForSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};
struct WaitForSecondsRealtime {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};
struct WaitUntil {
  std::function<bool()> pred;
  bool await_ready() const { return pred(); }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

// What StartCoroutine gives back, for StopCoroutine.
struct Coroutine {
  RoutineEntry* entry = nullptr;
  unsigned long long id = 0;
  explicit operator bool() const { return entry != nullptr; }
};

}  // namespace tv
