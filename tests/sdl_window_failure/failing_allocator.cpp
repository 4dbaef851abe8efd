#include "failing_allocator.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<bool> fail_next{false};
std::atomic<std::thread::id> failing_thread{};

void* Allocate(std::size_t size) {
  if (fail_next.load(std::memory_order_relaxed) && std::this_thread::get_id() == failing_thread.load() &&
      fail_next.exchange(false)) {
    throw std::bad_alloc();
  }
  if (void* memory = std::malloc(size != 0 ? size : 1)) return memory;
  throw std::bad_alloc();
}

}  // namespace

namespace marquee::testing {

void FailNextAllocationOn(std::thread::id thread) {
  failing_thread.store(thread);
  fail_next.store(true);
}

}  // namespace marquee::testing

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
