// Memory aligned beyond what new promises, for tables that want whole cache
// lines or large pages. Windows has no aligned_alloc (its free could not
// release such a block), so the engine asks for aligned memory here and
// nowhere else.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#if defined(_WIN32)
#include <malloc.h>
#endif

namespace fast {

// size bytes at a multiple of alignment (a power of two that divides size);
// null when there is not enough memory. Released with FreeAligned only.
inline void* AllocateAligned(std::size_t alignment, std::size_t size) {
#if defined(_WIN32)
    return _aligned_malloc(size, alignment);
#else
    return std::aligned_alloc(alignment, size);
#endif
}

// size zeroed bytes at a multiple of alignment (a power of two), inside a
// block from calloc that *block receives and FreeZeroed releases; null when
// there is not enough memory. A large calloc block comes straight from the
// system, whose pages arrive zeroed when first touched: nothing is cleared up
// front, so a table pays only for the pages its searches use.
inline void* AllocateZeroedAligned(std::size_t alignment, std::size_t size, void** block) {
    void* memory = std::calloc(size + alignment, 1);
    *block = memory;
    if (memory == nullptr) {
        return nullptr;
    }
    const auto address = reinterpret_cast<std::uintptr_t>(memory);
    return reinterpret_cast<void*>((address + alignment - 1) / alignment * alignment);
}

inline void FreeZeroed(void* block) {
    std::free(block);
}

inline void FreeAligned(void* memory) {
#if defined(_WIN32)
    _aligned_free(memory);
#else
    std::free(memory);
#endif
}

}  // namespace fast
