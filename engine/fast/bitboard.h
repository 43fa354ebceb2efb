// Bitboards for the fast search: one 64-bit word per side, bit (y-1)*8 + (x-1)
// for the square in column x, row y (A1 is bit 0, H1 bit 7, A8 bit 56), the
// same order as the position text. Move generation and flips work on whole
// lines at once instead of walking the mailbox.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// A line of the board read as a byte, bit i its i-th square (a row by column,
// a column by row, a diagonal by column).
struct LineTables {
    // [position][opponent discs on the line's inner six squares, bits 1..6]:
    // the squares just beyond the runs of opponent discs that start next to
    // position, on either side; a flank at an own disc there flips the run.
    std::array<std::array<std::uint8_t, 64>, 8> beyond{};
    // [position][flanking own discs, at most one either side]: the squares
    // between position and them.
    std::array<std::array<std::uint8_t, 256>, 8> between{};
    // The diagonals through each square, x - y and x + y constant.
    std::array<Bitboard, 64> diagonal{};
    std::array<Bitboard, 64> antiDiagonal{};
    // The eight neighbours of each square.
    std::array<Bitboard, 64> neighbours{};
};

constexpr LineTables MakeLineTables() {
    LineTables tables;
    for (int position = 0; position < 8; ++position) {
        for (int inner = 0; inner < 64; ++inner) {
            const int opponent = inner << 1;
            int beyond = 0;
            for (int step : {-1, 1}) {
                int i = position + step;
                while (i >= 0 && i < 8 && ((opponent >> i) & 1) != 0) {
                    i += step;
                }
                if (i >= 0 && i < 8 && i != position + step) {
                    beyond |= 1 << i;
                }
            }
            tables.beyond[position][inner] = static_cast<std::uint8_t>(beyond);
        }
        for (int flanks = 0; flanks < 256; ++flanks) {
            int between = 0;
            for (int i = 0; i < 8; ++i) {
                if (((flanks >> i) & 1) != 0) {
                    for (int j = std::min(i, position) + 1; j < std::max(i, position); ++j) {
                        between |= 1 << j;
                    }
                }
            }
            tables.between[position][flanks] = static_cast<std::uint8_t>(between);
        }
    }
    for (int sq = 0; sq < 64; ++sq) {
        const int x = sq % 8;
        const int y = sq / 8;
        for (int other = 0; other < 64; ++other) {
            const int dx = other % 8 - x;
            const int dy = other / 8 - y;
            if (dx == dy) {
                tables.diagonal[sq] |= Bitboard{1} << other;
            }
            if (dx == -dy) {
                tables.antiDiagonal[sq] |= Bitboard{1} << other;
            }
            if (other != sq && dx >= -1 && dx <= 1 && dy >= -1 && dy <= 1) {
                tables.neighbours[sq] |= Bitboard{1} << other;
            }
        }
    }
    return tables;
}

inline constexpr LineTables kLines = MakeLineTables();

inline constexpr Bitboard kColumnA = 0x0101010101010101ULL;

// The discs of column A as a byte, row 1 in bit 0; and back.
inline unsigned ColumnAToByte(Bitboard b) {
    return static_cast<unsigned>(((b & kColumnA) * 0x0102040810204080ULL) >> 56);
}
// (Bits 0 and 7 of a line's flips are never set, which keeps the products
// apart.)
inline Bitboard ByteToColumnA(unsigned byte) {
    return (Bitboard{byte} * 0x0002040810204081ULL) & kColumnA;
}
// The discs on one diagonal (at most one a row) as a byte by column; and
// back.
inline unsigned DiagonalToByte(Bitboard b, Bitboard diagonal) {
    return static_cast<unsigned>(((b & diagonal) * kColumnA) >> 56);
}
inline Bitboard ByteToDiagonal(unsigned byte, Bitboard diagonal) {
    return (Bitboard{byte} * kColumnA) & diagonal;
}

// The discs flipped along one line by a move at position.
inline unsigned LineFlips(int position, unsigned own, unsigned opponent) {
    const unsigned flanks = kLines.beyond[position][(opponent >> 1) & 0x3F] & own;
    return kLines.between[position][flanks & 0xFF];
}

}  // namespace detail

inline Bitboard Neighbours(int bit) {
    return detail::kLines.neighbours[bit];
}

// The given squares and those next to any of them: a row's worth of
// neighbours first, then the rows above and below.
inline Bitboard WithNeighbours(Bitboard b) {
    const Bitboard row = b | Shift<1>(b) | Shift<-1>(b);
    return row | (row << 8) | (row >> 8);
}

// Own discs that can never be flipped (a subset of them: the corners and
// what hangs on them or on full lines).
Bitboard StableDiscs(Bitboard own, Bitboard opponent);

#if defined(__SSE2__)
namespace detail {

inline __m128i BothHalves(Bitboard low, Bitboard high) {
    return _mm_unpacklo_epi64(_mm_cvtsi64_si128(static_cast<long long>(low)),
                              _mm_cvtsi64_si128(static_cast<long long>(high)));
}

// MovesBothWays towards higher bits only, in both halves at once.
template <int kStep>
[[gnu::always_inline]] inline __m128i MovesUp(__m128i own, __m128i opponent) {
    __m128i up = _mm_and_si128(opponent, _mm_slli_epi64(own, kStep));
    up = _mm_or_si128(up, _mm_and_si128(opponent, _mm_slli_epi64(up, kStep)));
    const __m128i pairs = _mm_and_si128(opponent, _mm_slli_epi64(opponent, kStep));
    up = _mm_or_si128(up, _mm_and_si128(pairs, _mm_slli_epi64(up, 2 * kStep)));
    up = _mm_or_si128(up, _mm_and_si128(pairs, _mm_slli_epi64(up, 2 * kStep)));
    return _mm_slli_epi64(up, kStep);
}

}  // namespace detail
#endif

// The squares where own can move.
[[gnu::always_inline]] inline Bitboard Moves(Bitboard own, Bitboard opponent) {
    // Runs along a row or a diagonal never pass columns A and H, and those
    // along a diagonal never rows 1 and 8 either.
    const Bitboard sideways = opponent & kInnerColumns;
    const Bitboard diagonal = opponent & 0x007E7E7E7E7E7E00ULL;
#if defined(__SSE2__)
    // The board and the board upside down side by side: a step up a column
    // or a diagonal in the second is a step down in the first, so three
    // directions of shifts towards higher bits cover six directions.
    using namespace detail;
    const __m128i ownBoth = BothHalves(own, __builtin_bswap64(own));
    const __m128i opponentBoth = BothHalves(opponent, __builtin_bswap64(opponent));
    const __m128i diagonalBoth = BothHalves(diagonal, __builtin_bswap64(diagonal));
    const __m128i both = _mm_or_si128(
        MovesUp<8>(ownBoth, opponentBoth),
        _mm_or_si128(MovesUp<7>(ownBoth, diagonalBoth), MovesUp<9>(ownBoth, diagonalBoth)));
    const Bitboard upwards = static_cast<Bitboard>(_mm_cvtsi128_si64(both));
    const Bitboard downwards =
        static_cast<Bitboard>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(both, both)));
    // Along a row towards column H the run is found by a carry: adding the
    // own disc's next square to the run's discs carries to the square beyond.
    const Bitboard east = (sideways + ((own & (sideways >> 1)) << 1)) & ~sideways;
    // Towards column A the run is grown as in MovesBothWays.
    Bitboard west = sideways & (own >> 1);
    west |= sideways & (west >> 1);
    const Bitboard pairs = sideways & (sideways >> 1);
    west |= pairs & (west >> 2);
    west |= pairs & (west >> 2);
    const Bitboard moves = upwards | __builtin_bswap64(downwards) | east | (west >> 1);
#else
    const Bitboard moves =
        detail::MovesBothWays<1>(own, sideways) | detail::MovesBothWays<8>(own, opponent) |
        detail::MovesBothWays<7>(own, diagonal) | detail::MovesBothWays<9>(own, diagonal);
#endif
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
// the move is illegal. Each of the four lines through the square is read as a
// byte and its flips looked up.
inline Bitboard Flips(Bitboard own, Bitboard opponent, int bit) {
    using namespace detail;
    const int x = bit & 7;
    const int y = bit >> 3;
    const int row = 8 * y;
    Bitboard flips = Bitboard{LineFlips(x, static_cast<unsigned>(own >> row) & 0xFF,
                                        static_cast<unsigned>(opponent >> row) & 0xFF)}
                     << row;
    flips |= ByteToColumnA(LineFlips(y, ColumnAToByte(own >> x), ColumnAToByte(opponent >> x)))
             << x;
    const Bitboard diagonal = kLines.diagonal[bit];
    flips |= ByteToDiagonal(
        LineFlips(x, DiagonalToByte(own, diagonal), DiagonalToByte(opponent, diagonal)), diagonal);
    const Bitboard antiDiagonal = kLines.antiDiagonal[bit];
    flips |= ByteToDiagonal(
        LineFlips(x, DiagonalToByte(own, antiDiagonal), DiagonalToByte(opponent, antiDiagonal)),
        antiDiagonal);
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
