#pragma once
// Counts every heap allocation of the program that includes it (once, in one source file): the
// global operator new is replaced by one that counts and then takes the memory from malloc, and
// CountedMalloc/PlainFree can stand in for a library's own allocator hook (Bullet's:
// btAlignedAllocSetCustom(&bench::CountedMalloc, &bench::PlainFree)).
#include <atomic>
#include <cstdlib>
#include <new>

namespace tv::bench {
inline std::atomic<long> g_heapAllocs{0};     // through operator new: our code and the STL
inline std::atomic<long> g_libraryAllocs{0};  // through a library's hook
// Both kinds.
inline long HeapAllocs() {
  return g_heapAllocs.load(std::memory_order_relaxed) +
         g_libraryAllocs.load(std::memory_order_relaxed);
}
inline long LibraryAllocs() { return g_libraryAllocs.load(std::memory_order_relaxed); }
inline void* CountedMalloc(std::size_t n) {
  g_libraryAllocs.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(n);
}
inline void PlainFree(void* p) { std::free(p); }
}  // namespace tv::bench

[[gnu::noinline]] void* operator new(std::size_t n) {
  tv::bench::g_heapAllocs.fetch_add(1, std::memory_order_relaxed);
  void* p = std::malloc(n ? n : 1);
  if (!p) std::abort();
  return p;
}
[[gnu::noinline]] void* operator new[](std::size_t n) { return ::operator new(n); }
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
