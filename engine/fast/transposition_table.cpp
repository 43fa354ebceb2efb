#include "engine/fast/transposition_table.h"

#include <algorithm>
#include <cstring>
#include <new>
#if defined(__linux__)
#include <sys/mman.h>
#endif

#include "engine/fast/aligned_memory.h"

namespace {
constexpr std::size_t kLargePage = std::size_t{2} << 20;
}

namespace fast {

TranspositionTable::TranspositionTable(std::size_t bytes) {
    // A power of two, so the hash picks a bucket with a mask.
    m_bucketCount = 1;
    while (m_bucketCount * 2 * sizeof(Bucket) <= bytes) {
        m_bucketCount *= 2;
    }
    // A large table is aligned to large pages, and the system is asked for
    // them where it can be: every probe lands somewhere new in the table, and
    // with small pages nearly every one would also miss the address
    // translation cache. Touched once here, so no search meets page faults.
    const std::size_t size = m_bucketCount * sizeof(Bucket);
    const std::size_t alignment = size >= kLargePage ? kLargePage : sizeof(Bucket);
    void* memory = AllocateAligned(alignment, size);
    if (memory == nullptr) {
        throw std::bad_alloc();
    }
#if defined(__linux__)
    if (alignment == kLargePage) {
        madvise(memory, size, MADV_HUGEPAGE);
    }
#endif
    m_memory.reset(memory);
    m_buckets = static_cast<Bucket*>(memory);
    Clear();
}

void TranspositionTable::FreeMemory::operator()(void* memory) const {
    FreeAligned(memory);
}

void TranspositionTable::Clear() {
    std::fill_n(m_buckets, m_bucketCount, Bucket{});
}

const TableEntry* TranspositionTable::Find(Bitboard own, Bitboard opponent,
                                           std::uint32_t context) const {
    const Bucket& bucket = BucketOf(own, opponent, context);
    for (const TableEntry& entry : bucket.slot) {
        if (entry.own == own && entry.opponent == opponent && entry.context == context) {
            return &entry;
        }
    }
    return nullptr;
}

void TranspositionTable::Store(Bitboard own, Bitboard opponent, std::uint32_t context, int depth,
                               int lower, int upper, int move, int cost) {
    Bucket& bucket = BucketOf(own, opponent, context);
    TableEntry* target = nullptr;
    for (TableEntry& entry : bucket.slot) {
        if (entry.own == own && entry.opponent == opponent && entry.context == context) {
            target = &entry;
            break;
        }
    }
    if (target != nullptr && target->depth == depth) {
        // Two true bounds on the same value narrow it further.
        const int newLower = std::max<int>(target->lower, lower);
        const int newUpper = std::min<int>(target->upper, upper);
        if (newLower <= newUpper) {
            lower = newLower;
            upper = newUpper;
        }
        if (move == kNoMove) {
            move = target->move;
        }
        cost = std::max<int>(cost, target->cost);
    } else if (target == nullptr) {
        // Replace the slot that is worth least: unused, from an earlier
        // search, or cheaper to recompute.
        auto worth = [this](const TableEntry& entry) {
            if (entry.context == 0) {
                return -2;
            }
            return entry.generation == m_generation ? static_cast<int>(entry.cost) : -1;
        };
        target = worth(bucket.slot[0]) <= worth(bucket.slot[1]) ? &bucket.slot[0] : &bucket.slot[1];
    } else if (move == kNoMove) {
        move = target->move;
    }
    target->own = own;
    target->opponent = opponent;
    target->context = context;
    target->depth = static_cast<std::uint8_t>(depth);
    target->lower = lower;
    target->upper = upper;
    target->move = static_cast<std::uint8_t>(move);
    target->generation = m_generation;
    target->cost = static_cast<std::uint8_t>(std::min(cost, 255));
}

}  // namespace fast
