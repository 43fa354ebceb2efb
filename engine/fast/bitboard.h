// Bitboards for the fast search: one 64-bit word per side, bit (y-1)*8 + (x-1)
// for the square in column x, row y (A1 is bit 0, H1 bit 7, A8 bit 56), the
// same order as the position text. Move generation and flips work on whole
// lines at once instead of walking the mailbox.
#pragma once

#include <array>
#include <bit>
#include <cstdint>

#include "board/board.h"

namespace fast {

using Bitboard = std::uint64_t;

inline constexpr Bitboard kNotColumnA = 0xFEFEFEFEFEFEFEFEULL;
inline constexpr Bitboard kNotColumnH = 0x7F7F7F7F7F7F7F7FULL;
inline constexpr Bitboard kInnerColumns = 0x7E7E7E7E7E7E7E7EULL;
inline constexpr Bitboard kCorners = 0x8100000000000081ULL;

inline constexpr int BitOf(int x, int y) {
    return (y - 1) * 8 + (x - 1);
}
inline constexpr int BitOf(Move m) {
    return BitOf(m.x, m.y);
}
inline constexpr Move MoveOf(int bit) {
    return {bit % 8 + 1, bit / 8 + 1};
}
inline constexpr Bitboard BitMask(int bit) {
    return Bitboard{1} << bit;
}

inline int Count(Bitboard b) {
    return std::popcount(b);
}
inline int LowestBit(Bitboard b) {
    return std::countr_zero(b);
}

// Shifts along one of the eight directions; a step of +1 moves towards column
// H, +8 towards row 8. Discs that would wrap around a side are dropped.
template <int kStep>
constexpr Bitboard Shift(Bitboard b) {
    if constexpr (kStep == 1) {
        return (b << 1) & kNotColumnA;
    } else if constexpr (kStep == -1) {
        return (b >> 1) & kNotColumnH;
    } else if constexpr (kStep == 8) {
        return b << 8;
    } else if constexpr (kStep == -8) {
        return b >> 8;
    } else if constexpr (kStep == 9) {
        return (b << 9) & kNotColumnA;
    } else if constexpr (kStep == -9) {
        return (b >> 9) & kNotColumnH;
    } else if constexpr (kStep == 7) {
        return (b << 7) & kNotColumnH;
    } else {
        static_assert(kStep == -7);
        return (b >> 7) & kNotColumnA;
    }
}

namespace detail {

// The squares beyond a run of opponent discs that starts next to an own
// disc, along the direction kStep and its opposite at once. opponent holds
// only the discs a run may pass in this direction (for sideways steps, none
// on columns A and H, so no run wraps around a side). The run is first grown
// one square at a time, then two at a time over pairs of opponent discs: a
// run has at most six discs, so four steps reach its end. Word is a
// bitboard, or a vector of them (MovesOfBoth).
template <int kStep, class Word = Bitboard>
inline Word MovesBothWays(Word own, Word opponent) {
    constexpr int kTwoSteps = 2 * kStep;
    Word up = opponent & (own << kStep);
    Word down = opponent & (own >> kStep);
    up |= opponent & (up << kStep);
    down |= opponent & (down >> kStep);
    const Word pairsUp = opponent & (opponent << kStep);
    const Word pairsDown = pairsUp >> kStep;
    up |= pairsUp & (up << kTwoSteps);
    down |= pairsDown & (down >> kTwoSteps);
    up |= pairsUp & (up << kTwoSteps);
    down |= pairsDown & (down >> kTwoSteps);
    return (up << kStep) | (down >> kStep);
}

struct Rays {
    // [direction][square]: the squares seen from square in that direction, not
    // including the square itself. Directions 0..3 step to higher bits (+1,
    // +7, +8, +9), 4..7 to lower bits (-1, -7, -8, -9).
    std::array<std::array<Bitboard, 64>, 8> ray{};
    // The eight neighbours of each square.
    std::array<Bitboard, 64> neighbours{};
};

constexpr Rays MakeRays() {
    Rays rays;
    constexpr int kDx[8] = {1, -1, 0, 1, -1, 1, 0, -1};
    constexpr int kDy[8] = {0, 1, 1, 1, 0, -1, -1, -1};
    for (int sq = 0; sq < 64; ++sq) {
        const int x = sq % 8;
        const int y = sq / 8;
        for (int d = 0; d < 8; ++d) {
            Bitboard ray = 0;
            for (int cx = x + kDx[d], cy = y + kDy[d]; cx >= 0 && cx < 8 && cy >= 0 && cy < 8;
                 cx += kDx[d], cy += kDy[d]) {
                ray |= Bitboard{1} << (cy * 8 + cx);
            }
            rays.ray[d][sq] = ray;
        }
        for (int dx = -1; dx <= 1; ++dx) {
            for (int dy = -1; dy <= 1; ++dy) {
                const int cx = x + dx;
                const int cy = y + dy;
                if ((dx != 0 || dy != 0) && cx >= 0 && cx < 8 && cy >= 0 && cy < 8) {
                    rays.neighbours[sq] |= Bitboard{1} << (cy * 8 + cx);
                }
            }
        }
    }
    return rays;
}

inline constexpr Rays kRays = MakeRays();

}  // namespace detail

inline Bitboard Neighbours(int bit) {
    return detail::kRays.neighbours[bit];
}

// The squares next to any of the given ones.
inline Bitboard Surrounding(Bitboard b) {
    return Shift<1>(b) | Shift<-1>(b) | Shift<8>(b) | Shift<-8>(b) | Shift<7>(b) | Shift<-7>(b) |
           Shift<9>(b) | Shift<-9>(b);
}

// Own discs that can never be flipped (a subset of them: the corners and
// what hangs on them or on full lines).
Bitboard StableDiscs(Bitboard own, Bitboard opponent);

// The squares where own can move.
[[gnu::always_inline]] inline Bitboard Moves(Bitboard own, Bitboard opponent) {
    // Runs along a row or a diagonal never pass columns A and H, and those
    // along a diagonal never rows 1 and 8 either.
    const Bitboard sideways = opponent & kInnerColumns;
    const Bitboard diagonal = opponent & 0x007E7E7E7E7E7E00ULL;
    const Bitboard moves =
        detail::MovesBothWays<1>(own, sideways) | detail::MovesBothWays<8>(own, opponent) |
        detail::MovesBothWays<7>(own, diagonal) | detail::MovesBothWays<9>(own, diagonal);
    return moves & ~(own | opponent);
}

// The squares where each side can move, found together: with GCC and clang
// each side in one half of a 128-bit vector (SSE2 on x86-64), in about the
// time of one side's.
struct BothMoves {
    Bitboard own;
    Bitboard opponent;
};
[[gnu::always_inline]] inline BothMoves MovesOfBoth(Bitboard own, Bitboard opponent) {
#if defined(__GNUC__)
    using Pair = std::uint64_t __attribute__((vector_size(16)));
    const Pair mover = {own, opponent};
    const Pair other = {opponent, own};
    const Pair sideways = other & kInnerColumns;
    const Pair diagonal = other & 0x007E7E7E7E7E7E00ULL;
    const Pair moves =
        detail::MovesBothWays<1>(mover, sideways) | detail::MovesBothWays<8>(mover, other) |
        detail::MovesBothWays<7>(mover, diagonal) | detail::MovesBothWays<9>(mover, diagonal);
    const Bitboard empty = ~(own | opponent);
    return {moves[0] & empty, moves[1] & empty};
#else
    return {Moves(own, opponent), Moves(opponent, own)};
#endif
}

// The opponent discs that own flips by moving to the empty square bit; 0 when
// the move is illegal.
inline Bitboard Flips(Bitboard own, Bitboard opponent, int bit) {
    const Bitboard notOpponent = ~opponent;
    Bitboard flips = 0;
    for (int d = 0; d < 4; ++d) {
        const Bitboard ray = detail::kRays.ray[d][bit];
        const Bitboard stop = ray & notOpponent;
        const Bitboard first = stop & (0 - stop);
        flips |= (first & own) ? (first - 1) & ray : 0;
    }
    for (int d = 4; d < 8; ++d) {
        const Bitboard ray = detail::kRays.ray[d][bit];
        const Bitboard stop = ray & notOpponent;
        if (stop != 0) {
            const Bitboard first = Bitboard{1} << (63 - std::countl_zero(stop));
            flips |= (first & own) ? ray & ~((first << 1) - 1) : 0;
        }
    }
    return flips;
}

// A position from the side to move's point of view.
struct Position {
    Bitboard own = 0;
    Bitboard opponent = 0;

    Bitboard EmptySquares() const { return ~(own | opponent); }
    int Empties() const { return 64 - Count(own | opponent); }
    friend bool operator==(const Position&, const Position&) = default;
};

// The Board's position seen from its side to move.
inline Position PositionOf(const Board& board) {
    Position p;
    for (int x = 1; x <= 8; ++x) {
        for (int y = 1; y <= 8; ++y) {
            const int cell = board.m_cells[SquareIndex(x, y)];
            if (cell == board.m_sideToMove) {
                p.own |= BitMask(BitOf(x, y));
            } else if (cell == -board.m_sideToMove) {
                p.opponent |= BitMask(BitOf(x, y));
            }
        }
    }
    return p;
}

// Plays the move at bit with its flips and hands the turn over.
inline Position Play(const Position& p, int bit, Bitboard flips) {
    return {p.opponent ^ flips, p.own ^ flips ^ BitMask(bit)};
}

inline Position Passed(const Position& p) {
    return {p.opponent, p.own};
}

}  // namespace fast
