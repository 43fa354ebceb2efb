// A table of positions already searched: for each, bounds on its value and
// the best move found. Values are exact functions of (position, what the leaves
// are valued by, depth left), so an entry is only trusted for the same context
// and depth; its move is a good first guess at any depth.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/fast/bitboard.h"

namespace fast {

inline constexpr int kNoMove = 64;

struct TableEntry {
    Bitboard own = 0;
    Bitboard opponent = 0;
    std::int32_t lower = 0;
    std::int32_t upper = 0;
    std::uint32_t context = 0;  // 0: unused slot
    std::uint8_t depth = 0;
    std::uint8_t move = kNoMove;
    std::uint8_t generation = 0;
    // How much work the entry saves; the cheaper of two entries is replaced.
    std::uint8_t cost = 0;
};

class TranspositionTable {
  public:
    // The table takes at most bytes (at least one bucket), allocated here
    // once and kept.
    explicit TranspositionTable(std::size_t bytes);

    std::size_t Bytes() const { return m_bucketCount * sizeof(Bucket); }

    // The entry for the position in that context, whatever its depth; null
    // when there is none.
    const TableEntry* Find(Bitboard own, Bitboard opponent, std::uint32_t context) const;

    // Records that the value of the position at this depth lies in
    // [lower, upper] and that move was best (or kNoMove).
    void Store(Bitboard own, Bitboard opponent, std::uint32_t context, int depth, int lower,
               int upper, int move, int cost);

    // Makes entries of earlier searches the first to be replaced.
    void NewSearch() { ++m_generation; }
    void Clear();

  private:
    // Two entries, one cache line.
    struct Bucket {
        TableEntry slot[2];
    };
    static_assert(sizeof(Bucket) == 64);
    struct FreeMemory {
        void operator()(void* memory) const;
    };

    Bucket& BucketOf(Bitboard own, Bitboard opponent, std::uint32_t context) const {
        std::uint64_t h = own * 0x9E3779B97F4A7C15ULL;
        h ^= (opponent + context) * 0xC2B2AE3D27D4EB4FULL;
        h ^= h >> 29;
        h *= 0xBF58476D1CE4E5B9ULL;
        h ^= h >> 32;
        return m_buckets[h & (m_bucketCount - 1)];
    }
    std::size_t m_bucketCount;
    std::unique_ptr<void, FreeMemory> m_memory;
    Bucket* m_buckets;
    std::uint8_t m_generation = 0;
};

}  // namespace fast
