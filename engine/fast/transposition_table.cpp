#include "engine/fast/transposition_table.h"

#include <algorithm>
#include <cstring>
#include <new>
#if defined(__linux__)
#include <sys/mman.h>
#endif

#include "engine/fast/aligned_memory.h"
#include "engine/fast/settings.h"

namespace {
constexpr std::size_t kLargePage = std::size_t{2} << 20;

std::uint64_t Read(std::uint64_t& word) {
    return std::atomic_ref<std::uint64_t>(word).load(std::memory_order_relaxed);
}
void Write(std::uint64_t& word, std::uint64_t value) {
    std::atomic_ref<std::uint64_t>(word).store(value, std::memory_order_relaxed);
}
}  // namespace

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
    // translation cache. calloc takes a large block straight from the system,
    // whose pages arrive zeroed when first touched: no clearing pass, so the
    // first search of a process pays nothing for the table it does not use.
    const std::size_t size = m_bucketCount * sizeof(Bucket);
    const std::size_t alignment = size >= kLargePage ? kLargePage : sizeof(Bucket);
    void* block = nullptr;
    void* memory = AllocateZeroedAligned(alignment, size, &block);
    if (memory == nullptr) {
        throw std::bad_alloc();
    }
    m_memory.reset(block);
    // One large page's worth to begin with.
    m_activeCount = std::min(m_bucketCount, kLargePage / sizeof(Bucket));
    m_buckets = static_cast<Bucket*>(memory);
#if defined(__linux__)
    if (alignment == kLargePage) {
        madvise(m_buckets, size, MADV_HUGEPAGE);
    }
#endif
}

void TranspositionTable::FreeMemory::operator()(void* memory) const {
    FreeZeroed(memory);
}

void TranspositionTable::Clear() {
    std::memset(static_cast<void*>(m_buckets), 0, m_bucketCount * sizeof(Bucket));
}

// Inlined: Store reads both slots and writes one, and each field passes
// through registers rather than a copy in memory.
[[gnu::always_inline]] inline TranspositionTable::Unpacked TranspositionTable::Load(Slot& slot) {
    Unpacked e;
    e.own = Read(slot.own);
    const std::uint64_t check = Read(slot.check);
    const std::uint64_t bounds = Read(slot.bounds);
    const std::uint64_t info = Read(slot.info);
    e.opponent = check ^ bounds ^ info;
    e.lower = static_cast<std::int32_t>(static_cast<std::uint32_t>(bounds));
    e.upper = static_cast<std::int32_t>(static_cast<std::uint32_t>(bounds >> 32));
    e.context = static_cast<std::uint32_t>(info);
    e.depth = static_cast<std::uint8_t>(info >> 32);
    e.move = static_cast<std::uint8_t>(info >> 40);
    e.generation = static_cast<std::uint8_t>(info >> 48);
    e.cost = static_cast<std::uint8_t>(info >> 56);
    return e;
}

[[gnu::always_inline]] inline void TranspositionTable::Save(Slot& slot, const Unpacked& e) {
    const std::uint64_t bounds = static_cast<std::uint32_t>(e.lower) |
                                 static_cast<std::uint64_t>(static_cast<std::uint32_t>(e.upper))
                                     << 32;
    const std::uint64_t info = e.context | static_cast<std::uint64_t>(e.depth) << 32 |
                               static_cast<std::uint64_t>(e.move) << 40 |
                               static_cast<std::uint64_t>(e.generation) << 48 |
                               static_cast<std::uint64_t>(e.cost) << 56;
    Write(slot.own, e.own);
    Write(slot.check, e.opponent ^ bounds ^ info);
    Write(slot.bounds, bounds);
    Write(slot.info, info);
}

bool TranspositionTable::Find(Bitboard own, Bitboard opponent, std::uint32_t context,
                              TableEntry& entry) const {
    Bucket& bucket = BucketOf(own, opponent, context);
    for (Slot& slot : bucket.slot) {
        if (Read(slot.own) != own) {
            continue;
        }
        const Unpacked e = Load(slot);
        if (e.own == own && e.opponent == opponent && e.context == context) {
            entry.lower = e.lower;
            entry.upper = e.upper;
            entry.depth = e.depth;
            entry.move = e.move;
            return true;
        }
    }
    return false;
}

void TranspositionTable::Store(Bitboard own, Bitboard opponent, std::uint32_t context, int depth,
                               int lower, int upper, int move, int cost) {
    Bucket& bucket = BucketOf(own, opponent, context);
    const std::uint8_t generation = m_generation.load(std::memory_order_relaxed);
    Unpacked slots[2] = {Load(bucket.slot[0]), Load(bucket.slot[1])};
    int target = -1;
    for (int i = 0; i < 2; ++i) {
        if (slots[i].own == own && slots[i].opponent == opponent && slots[i].context == context) {
            target = i;
            break;
        }
    }
    if (target >= 0 && slots[target].depth == depth) {
        // Two true bounds on the same value narrow it further.
        const Unpacked& old = slots[target];
        const int newLower = std::max<int>(old.lower, lower);
        const int newUpper = std::min<int>(old.upper, upper);
        if (newLower <= newUpper) {
            lower = newLower;
            upper = newUpper;
        }
        if (move == kNoMove) {
            move = old.move;
        }
        cost = std::max<int>(cost, old.cost);
    } else if (target < 0) {
        // Replace the slot that is worth least: unused, from an earlier
        // search, or cheaper to recompute.
        auto worth = [generation](const Unpacked& e) {
            if (e.context == 0) {
                return -2;
            }
            return e.generation == generation ? static_cast<int>(e.cost) : -1;
        };
        target = worth(slots[0]) <= worth(slots[1]) ? 0 : 1;
    } else if (move == kNoMove) {
        move = slots[target].move;
    }
    Unpacked e;
    e.own = own;
    e.opponent = opponent;
    e.context = context;
    e.depth = static_cast<std::uint8_t>(depth);
    e.lower = lower;
    e.upper = upper;
    e.move = static_cast<std::uint8_t>(move);
    e.generation = generation;
    e.cost = static_cast<std::uint8_t>(std::min(cost, 255));
    Save(bucket.slot[target], e);
}

void TranspositionTable::StoreResult(Bitboard own, Bitboard opponent, std::uint32_t context,
                                     int depth, int best, int alpha, int beta, int move, int cost) {
    constexpr int kOpen = settings::kInfinity;
    if (best >= beta) {
        Store(own, opponent, context, depth, best, kOpen, move, cost);
    } else if (best <= alpha) {
        Store(own, opponent, context, depth, -kOpen, best, move, cost);
    } else {
        Store(own, opponent, context, depth, best, best, move, cost);
    }
}

}  // namespace fast
