// The pattern indices of a position kept up to date move by move, so that a
// search values a child from its parent's indices instead of reading the
// board again through its eight symmetries.
//
// A move changes the digit of the square played and of each disc it flips,
// in every place that reads those squares. Both sides' points of view are
// kept, since the side to move changes with every move: a disc of the side
// to move is digit 1 in its own view and 2 in the other. After a move the
// other view is the new side to move's, and with P the powers of 3 of the
// square played at every place (0 where a place does not read it) and F
// those of the flipped discs added up:
//
//   new side to move's view = other view + 2 P + F   (the new discs are its opponent's)
//   new other view          = own view + P - F       (they are now the mover's own)
//
// Every place's index sits in one 16-bit lane of six 128-bit vectors, so a
// move is six vector additions a flipped disc and a dozen more, whatever the
// squares, with no branch but the loop over the flipped discs; and the
// evaluation reads each index where it lies.
//
// Which squares feed which places, with which power, is found once at
// start-up by asking ForEachPattern (patterns.h) for the index of every place
// of a board with a single disc on it: the tables follow whatever patterns
// it reads.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <utility>

#include "engine/fast/bitboard.h"
#include "engine/fast/patterns.h"

namespace fast {

// The places ordered by pattern kind: the places of kind k are
// kPlaceStart[k] up to kPlaceStart[k + 1], whichever order ForEachPattern
// visits them in.
inline constexpr std::array<int, kPatternKinds + 1> kPlaceStart = [] {
    std::array<int, kPatternKinds + 1> start{};
    for (int k = 0; k < kPatternKinds; ++k) {
        start[k + 1] = start[k] + kPatternPlaces[k];
    }
    return start;
}();
static_assert(kPlaceStart[kPatternKinds] == kPatternInstances);

// Where the weights of each place's pattern start in a stage's table.
inline constexpr std::array<int, kPatternInstances> kPlaceOffset = [] {
    std::array<int, kPatternInstances> offset{};
    for (int k = 0; k < kPatternKinds; ++k) {
        for (int place = kPlaceStart[k]; place < kPlaceStart[k + 1]; ++place) {
            offset[place] = kPatternOffsets[k];
        }
    }
    return offset;
}();

static_assert(
    [] {
        for (int k = 0; k < kPatternKinds; ++k) {
            if (kPatternSizes[k] > 65536) {
                return false;
            }
        }
        return true;
    }(),
    "every pattern index must fit in a 16-bit lane: at most 10 squares a pattern");
static_assert(kPatternInstances <= 256, "places are numbered in a byte");

namespace detail {

// Eight 16-bit indices at once. GCC and clang make one SSE2 instruction (or
// the target's own) of each operation; other compilers get a loop.
inline constexpr int kLanes = 8;
#if defined(__GNUC__)
using Lanes = std::uint16_t __attribute__((vector_size(16)));
#else
struct Lanes {
    std::uint16_t lane[kLanes];
    friend Lanes operator+(Lanes a, Lanes b) {
        for (int i = 0; i < kLanes; ++i) {
            a.lane[i] = static_cast<std::uint16_t>(a.lane[i] + b.lane[i]);
        }
        return a;
    }
    friend Lanes operator-(Lanes a, Lanes b) {
        for (int i = 0; i < kLanes; ++i) {
            a.lane[i] = static_cast<std::uint16_t>(a.lane[i] - b.lane[i]);
        }
        return a;
    }
    Lanes& operator+=(Lanes b) { return *this = *this + b; }
};
#endif
// The vectors that hold one view of every place.
inline constexpr int kVectors = (kPatternInstances + kLanes - 1) / kLanes;

struct SquarePowers {
    // For each square, its power of 3 in each place (0 where the place does
    // not read it).
    alignas(16) Lanes power[64][kVectors];
    // The place of each of ForEachPattern's visits.
    std::array<std::uint8_t, kPatternInstances> placeOfVisit;
};

// Made from ForEachPattern before main starts.
extern const SquarePowers kSquarePowers;

}  // namespace detail

class PatternIndices {
  public:
    PatternIndices() = default;
    // From the board: each disc's powers of 3 added up, once for either
    // side's discs (A for the side to move's, B for the opponent's); the
    // side to move's view is A + 2 B, the other 2 A + B.
    explicit PatternIndices(const Position& p);

    // The indices after the side to move plays at bit, flipping flips.
    PatternIndices After(int bit, Bitboard flips) const {
        return AfterMove(bit, flips, std::make_integer_sequence<int, detail::kVectors>());
    }
    // The turn passes: the other view becomes the side to move's.
    PatternIndices Passed() const {
        PatternIndices passed;
        for (int v = 0; v < detail::kVectors; ++v) {
            passed.m_view[0][v] = m_view[1][v];
            passed.m_view[1][v] = m_view[0][v];
        }
        return passed;
    }

    // The index of a place (in kind order) seen from the side to move (view
    // 0) or from its opponent (view 1).
    int Index(int place, int view = 0) const {
        std::uint16_t index;
        std::memcpy(&index, reinterpret_cast<const unsigned char*>(m_view[view]) + 2 * place,
                    sizeof index);
        return index;
    }
    // The same for the place of ForEachPattern's visit number visit: for the
    // tests.
    int IndexOfVisit(int visit, int view = 0) const {
        return Index(detail::kSquarePowers.placeOfVisit[visit], view);
    }

    // The sum of every place's weight seen from the side to move, from a
    // stage's table.
    int PatternSum(const std::int16_t* weights) const {
        return SumOf(weights, std::make_index_sequence<kPatternInstances>());
    }

  private:
    // Written out vector by vector, so that the flipped discs' sum stays in
    // registers.
    template <int... kV>
    PatternIndices AfterMove(int bit, Bitboard flips, std::integer_sequence<int, kV...>) const {
        const auto& power = detail::kSquarePowers.power;
        detail::Lanes flipped[detail::kVectors] = {};
        for (; flips != 0; flips &= flips - 1) {
            const detail::Lanes* square = power[LowestBit(flips)];
            ((flipped[kV] += square[kV]), ...);
        }
        const detail::Lanes* played = power[bit];
        PatternIndices after;
        ((after.m_view[0][kV] = m_view[1][kV] + played[kV] + played[kV] + flipped[kV]), ...);
        ((after.m_view[1][kV] = m_view[0][kV] + played[kV] - flipped[kV]), ...);
        return after;
    }

    template <int... kV>
    void FromDiscs(const Position& p, std::integer_sequence<int, kV...>) {
        const auto& power = detail::kSquarePowers.power;
        detail::Lanes own[detail::kVectors] = {};
        detail::Lanes opponent[detail::kVectors] = {};
        for (Bitboard discs = p.own; discs != 0; discs &= discs - 1) {
            const detail::Lanes* square = power[LowestBit(discs)];
            ((own[kV] += square[kV]), ...);
        }
        for (Bitboard discs = p.opponent; discs != 0; discs &= discs - 1) {
            const detail::Lanes* square = power[LowestBit(discs)];
            ((opponent[kV] += square[kV]), ...);
        }
        ((m_view[0][kV] = own[kV] + opponent[kV] + opponent[kV]), ...);
        ((m_view[1][kV] = own[kV] + own[kV] + opponent[kV]), ...);
    }

    // Written out place by place, each with its weights' offset in the
    // stage's table as a constant.
    template <std::size_t... kPlaces>
    int SumOf(const std::int16_t* weights, std::index_sequence<kPlaces...>) const {
        return (weights[kPlaceOffset[kPlaces] + Index(static_cast<int>(kPlaces))] + ...);
    }

    // [0]: the side to move's view, [1]: the opponent's; the lanes beyond
    // the last place stay 0.
    detail::Lanes m_view[2][detail::kVectors];
};

// A node's pattern indices, made from the board the first time they are
// asked for and kept for the node's other moves. Until then the storage is
// left untouched: most endgame nodes never ask, and clearing 200 bytes at
// each of them (as a std::optional here did) cost more than they save.
class LazyIndices {
  public:
    const PatternIndices& Of(const Position& p) {
        if (!m_made) {
            m_value = PatternIndices(p);
            m_made = true;
        }
        return m_value;
    }

  private:
    bool m_made = false;
    PatternIndices m_value;
};

}  // namespace fast
