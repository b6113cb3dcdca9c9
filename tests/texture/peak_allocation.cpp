/*
 * Keeps a running count of the bytes the process holds from the allocator, and the highest value
 * that count has reached. Under AddressSanitizer the count comes from the sanitizer's malloc and
 * free hooks. Otherwise this file defines malloc, calloc, realloc, the aligned variants and free,
 * hands each call to the matching __libc_ function, and counts usable sizes. resetAllocationPeak
 * records the current holding as a base, and allocationPeak reports how far the peak rose above
 * it.
 */
#include "tests/texture/peak_allocation.h"

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>

namespace {

std::atomic<int64_t> held{0};
std::atomic<int64_t> peak{0};
std::atomic<int64_t> base{0};

void add(int64_t bytes) {
    const int64_t now = held += bytes;
    int64_t seen = peak.load();
    // On failure compare_exchange_weak reloads seen, so the loop retries until the peak is at
    // least this thread's new total.
    while (now > seen && !peak.compare_exchange_weak(seen, now)) {
    }
}

}  // namespace

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer owns malloc; it reports every block through these hooks (declared here, as
// gcc ships no header for them).
extern "C" {
int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, size_t),
                                              void (*)(const volatile void*));
size_t __sanitizer_get_allocated_size(const volatile void*);
}

namespace {

void onMalloc(const volatile void*, size_t size) { add(int64_t(size)); }
void onFree(const volatile void* p) {
    // The free hook is given no size, so the sanitizer is asked for the size of the block.
    add(-int64_t(__sanitizer_get_allocated_size(p)));
}
[[maybe_unused]] const int kHooked = __sanitizer_install_malloc_and_free_hooks(onMalloc, onFree);

}  // namespace

#else
// Everywhere else the process's malloc is this one, passing each call on to the C library.
extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);
void __libc_free(void*);

namespace {
void* counted(void* p) {
    // The usable size can exceed the request, and free subtracts that same usable size, so each
    // block adds and removes an equal amount.
    if (p != nullptr) add(int64_t(malloc_usable_size(p)));
    return p;
}
}  // namespace

void* malloc(size_t size) { return counted(__libc_malloc(size)); }
void* calloc(size_t count, size_t size) { return counted(__libc_calloc(count, size)); }
void* memalign(size_t alignment, size_t size) { return counted(__libc_memalign(alignment, size)); }
void* aligned_alloc(size_t alignment, size_t size) { return memalign(alignment, size); }
void free(void* p) {
    if (p != nullptr) add(-int64_t(malloc_usable_size(p)));
    __libc_free(p);
}
void* realloc(void* p, size_t size) {
    const int64_t before = p != nullptr ? int64_t(malloc_usable_size(p)) : 0;
    void* moved = __libc_realloc(p, size);
    // The old block is uncounted only when it is gone: on success, or when size is 0. A failed
    // realloc leaves the old block held, and counted adds nothing for a null result.
    if (moved != nullptr || size == 0) add(-before);
    return counted(moved);
}
int posix_memalign(void** out, size_t alignment, size_t size) {
    void* p = memalign(alignment, size);
    if (p == nullptr) return ENOMEM;
    *out = p;
    return 0;
}
}
#endif

namespace texture_test {

// peak only grows from here, so the peak and the base stay comparable until the next reset.
void resetAllocationPeak() {
    base = held.load();
    peak = base.load();
}

size_t allocationPeak() { return size_t(std::max<int64_t>(0, peak.load() - base.load())); }

}  // namespace texture_test
