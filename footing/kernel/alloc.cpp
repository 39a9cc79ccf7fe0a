#include "footing/kernel/alloc.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace orv::kernel {

namespace {

void* StandardAlloc(std::size_t count, std::size_t size) { return std::calloc(count, size); }
void StandardFree(void* block) { std::free(block); }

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
