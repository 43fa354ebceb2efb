// A table of positions already searched: for each, bounds on its value and
// the best move found. Values are exact functions of (position, what the leaves
// are valued by, depth left), so an entry is only trusted for the same context
// and depth; its move is a good first guess at any depth.
//
// Several threads may read and write the table at once. An entry is four
// words written without a lock; the second holds the opponent's discs mixed
// with the two data words, so an entry torn by two writers reads as another
// position and is ignored, never mistaken for this one.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/fast/bitboard.h"

namespace fast {

inline constexpr int kNoMove = 64;

struct TableEntry {
    std::int32_t lower = 0;
    std::int32_t upper = 0;
    std::uint8_t depth = 0;
    std::uint8_t move = kNoMove;
};

class TranspositionTable {
  public:
    // The table takes at most bytes (at least one bucket). Its memory comes
    // zeroed from the system and is only touched where the search stores,
    // so making a table costs next to nothing.
    explicit TranspositionTable(std::size_t bytes);

    std::size_t Bytes() const { return m_bucketCount * sizeof(Bucket); }

    // The entry for the position in that context, whatever its depth; false
    // when there is none.
    bool Find(Bitboard own, Bitboard opponent, std::uint32_t context, TableEntry& entry) const;

    // Records that the value of the position at this depth lies in
    // [lower, upper] and that move was best (or kNoMove).
    void Store(Bitboard own, Bitboard opponent, std::uint32_t context, int depth, int lower,
               int upper, int move, int cost);

    // Records what a fail-soft search of the position in the window
    // (alpha, beta) found: best is a lower bound at or above beta, an upper
    // bound at or below alpha, the value itself in between.
    void StoreResult(Bitboard own, Bitboard opponent, std::uint32_t context, int depth, int best,
                     int alpha, int beta, int move, int cost);

    // Makes entries of earlier searches the first to be replaced.
    void NewSearch() { m_generation.fetch_add(1, std::memory_order_relaxed); }
    void Clear();

    // A new table uses only its first few pages, so the small searches of
    // the first decisions touch (and have the system zero) little memory;
    // Grow doubles the part in use, UseAll takes the whole table. Entries
    // stored before either may no longer be found: only speed depends on
    // them. Not while a search runs.
    void Grow() { m_activeCount = std::min(m_activeCount * 2, m_bucketCount); }
    void UseAll() { m_activeCount = m_bucketCount; }
    std::size_t ActiveBuckets() const { return m_activeCount; }

  private:
    // Plain words, read and written as atomics, so the zeroed memory of a
    // new table is already a table of empty slots.
    struct Slot {
        std::uint64_t own;
        std::uint64_t check;   // opponent ^ bounds ^ info
        std::uint64_t bounds;  // lower, upper
        // context (32 bits), depth, move, generation, cost (8 bits each)
        std::uint64_t info;
    };
    // Two entries, one cache line.
    struct Bucket {
        Slot slot[2];
    };
    static_assert(sizeof(Bucket) == 64);
    struct FreeMemory {
        void operator()(void* memory) const;
    };
    struct Unpacked {
        Bitboard own;
        Bitboard opponent;
        std::int32_t lower;
        std::int32_t upper;
        std::uint32_t context;
        std::uint8_t depth;
        std::uint8_t move;
        std::uint8_t generation;
        std::uint8_t cost;
    };
    static Unpacked Load(Slot& slot);
    static void Save(Slot& slot, const Unpacked& entry);

    Bucket& BucketOf(Bitboard own, Bitboard opponent, std::uint32_t context) const {
        std::uint64_t h = own * 0x9E3779B97F4A7C15ULL;
        h ^= (opponent + context) * 0xC2B2AE3D27D4EB4FULL;
        h ^= h >> 29;
        h *= 0xBF58476D1CE4E5B9ULL;
        h ^= h >> 32;
        return m_buckets[h & (m_activeCount - 1)];
    }
    std::size_t m_bucketCount;
    std::size_t m_activeCount;
    std::unique_ptr<void, FreeMemory> m_memory;
    Bucket* m_buckets;
    std::atomic<std::uint8_t> m_generation{0};
    static_assert(alignof(Slot) >= std::atomic_ref<std::uint64_t>::required_alignment);
};

}  // namespace fast
