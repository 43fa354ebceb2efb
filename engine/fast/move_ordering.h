// How the endgame search orders its moves: few replies for the opponent
// first, then few squares where replies could appear, then the parity of the
// region; high in the tree a shallow search of the evaluation as well
// (SearchThread::OrderScore).
#pragma once

#include <array>

#include "engine/fast/bitboard.h"

namespace fast {

inline constexpr Bitboard kQuadrants[4] = {0x000000000F0F0F0FULL, 0x00000000F0F0F0F0ULL,
                                           0x0F0F0F0F00000000ULL, 0xF0F0F0F000000000ULL};

// Which quadrants hold an odd number of empty squares, a bit each (bit i
// for kQuadrants[i]).
inline unsigned OddQuadrants(Bitboard empty) {
    unsigned odd = 0;
    for (int i = 0; i < 4; ++i) {
        odd |= static_cast<unsigned>(Count(empty & kQuadrants[i]) & 1) << i;
    }
    return odd;
}
// The quadrant's bit of the square.
inline unsigned QuadrantBit(int bit) {
    return 1u << (((bit >> 2) & 1) | ((bit >> 4) & 2));
}
// The squares of the quadrants given by their bits.
inline constexpr std::array<Bitboard, 16> kQuadrantSquares = [] {
    std::array<Bitboard, 16> squares{};
    for (unsigned set = 0; set < 16; ++set) {
        for (int i = 0; i < 4; ++i) {
            if ((set >> i) & 1) {
                squares[set] |= kQuadrants[i];
            }
        }
    }
    return squares;
}();

// The empty squares that lie in a quadrant with an odd number of them: the
// side that moves there is likely to get the last move of that region.
inline Bitboard OddRegions(Bitboard empty) {
    return empty & kQuadrantSquares[OddQuadrants(empty)];
}

// How promising a move is in the endgame, from the position after it: few
// replies for the opponent first (fewest nodes below), then few squares
// where replies could appear, then the parity of the region.
inline int EndgameOrder(const Position& child, Bitboard replies, int bit, Bitboard oddRegions) {
    int score = -64 * (Count(replies) + Count(replies & kCorners));
    score -= 8 * Count(WithNeighbours(child.opponent) & child.EmptySquares());
    if (BitMask(bit) & oddRegions) {
        score += 16;
    }
    return score;
}

}  // namespace fast
