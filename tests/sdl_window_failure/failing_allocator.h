// This executable's allocator: the usual one, but for an allocation it is told to fail,
// which fails as an exhausted heap fails it (std::bad_alloc). Kept in a file of its own,
// out of sight of the code that allocates.
#pragma once

#include <thread>

namespace marquee::testing {

// Fails the next allocation that `thread` makes (once).
void FailNextAllocationOn(std::thread::id thread);

}  // namespace marquee::testing
