// Counts calls of operator new for the benches that promise to allocate nothing. The whole bench program's
// allocations pass through here; only those made while a count runs are counted.
// GCC pairs the replaced operator new below with its own delete and warns of a mismatch that is not there.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#include <atomic>
#include <cstdlib>
#include <new>

#include "bench.h"

namespace {
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};
}  // namespace

void* operator new(std::size_t n) {
    if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace bench {

long AllocationsDuring(const std::function<void()>& fn) {
    long before = allocations.load();
    counting = true;
    fn();
    counting = false;
    return allocations.load() - before;
}

}  // namespace bench
