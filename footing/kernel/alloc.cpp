#include "footing/kernel/alloc.h"

#include <malloc.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace orv::kernel {

namespace {

#if defined(__SANITIZE_ADDRESS__)
#define ORV_KERNEL_KEEP_BLOCKS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ORV_KERNEL_KEEP_BLOCKS 0
#endif
#endif
#ifndef ORV_KERNEL_KEEP_BLOCKS
#define ORV_KERNEL_KEEP_BLOCKS 1
#endif

#if ORV_KERNEL_KEEP_BLOCKS
// The pre-design tries hundreds of heights and areas, and every punching check takes
// and gives back the same dozen work records; most of their records are too large for
// the C library's fast path. The standard allocator therefore keeps a few freed blocks
// per thread and hands one out again when it fits. Every block is an ordinary malloc
// block, so a replacement allocator may free it, and the standard one may free a
// replacement's. (Not under the address checker, which must see every free.)
class KeptBlocks {
public:
    ~KeptBlocks() {
        for (int i = 0; i < n_; ++i) std::free(block_[i]);
    }
    void* take(std::size_t bytes) {
        for (int i = n_ - 1; i >= 0; --i) {
            if (usable_[i] >= bytes && usable_[i] <= 2 * bytes + 64) {
                void* p = block_[i];
                --n_;
                block_[i] = block_[n_];
                usable_[i] = usable_[n_];
                return p;
            }
        }
        return std::malloc(bytes);
    }
    void give(void* p) {
        if (n_ == kKept) {
            std::free(block_[0]);
            --n_;
            block_[0] = block_[n_];
            usable_[0] = usable_[n_];
        }
        block_[n_] = p;
        usable_[n_] = malloc_usable_size(p);
        ++n_;
    }

private:
    static constexpr int kKept = 32;
    void* block_[kKept]{};
    std::size_t usable_[kKept]{};
    int n_ = 0;
};

thread_local KeptBlocks kept;

// KernAlloc zeroes what any allocator returns.
void* StandardAlloc(std::size_t count, std::size_t size) { return kept.take(count * size); }
void StandardFree(void* block) { kept.give(block); }
#else
void* StandardAlloc(std::size_t count, std::size_t size) { return std::malloc(count * size); }
void StandardFree(void* block) { std::free(block); }
#endif

KernAllocator& Aktuell() {
    static KernAllocator a{&StandardAlloc, &StandardFree};
    return a;
}

}  // namespace

KernAllocator SetzeKernAllocator(KernAllocator neu) {
    KernAllocator alt = Aktuell();
    Aktuell().alloc = neu.alloc ? neu.alloc : &StandardAlloc;
    Aktuell().free = neu.free ? neu.free : &StandardFree;
    return alt;
}

void* KernAlloc(std::size_t count, std::size_t size) {
    if (count == 0 || size == 0) return nullptr;
    if (count > SIZE_MAX / size) return nullptr;
    void* p = Aktuell().alloc(count, size);
    // A replacement need not zero the block; the kernel relies on zero-filled records.
    if (p) std::memset(p, 0, count * size);
    return p;
}

void KernFree(void* block) {
    if (block) Aktuell().free(block);
}

}  // namespace orv::kernel
