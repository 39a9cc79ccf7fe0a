// The kernel's one allocator. Every record the kernel makes is zero-filled and
// comes from here, and goes back through the matching free routine, so that a
// test can put a counting allocator in place and make any single allocation fail.
#pragma once

#include <cstddef>

namespace orv::kernel {

// (count, size) -> zero-filled block or null, as calloc; and its free routine.
using KernAllocFn = void* (*)(std::size_t count, std::size_t size);
using KernFreeFn = void (*)(void* block);

struct KernAllocator {
    KernAllocFn alloc;
    KernFreeFn free;
};

// Installs a pair and returns the pair that was installed before. A null member
// stands for the run time's calloc or free.
KernAllocator SetzeKernAllocator(KernAllocator neu);

// Zero-filled block of count elements of size bytes; null when out of memory
// (also when count or size is 0: the kernel never asks for an empty record).
void* KernAlloc(std::size_t count, std::size_t size);

// Gives a block back; null is allowed.
void KernFree(void* block);

template <typename T>
T* KernNeu(std::size_t count = 1) {
    return static_cast<T*>(KernAlloc(count, sizeof(T)));
}

}  // namespace orv::kernel
