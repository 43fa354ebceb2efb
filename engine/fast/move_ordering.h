// How the endgame search orders its moves: few replies for the opponent
// first, then few squares where replies could appear, then the parity of the
// region; high in the tree a shallow search of the evaluation as well
// (SearchThread::OrderScore).
#pragma once

#include "engine/fast/bitboard.h"

namespace fast {

inline constexpr Bitboard kQuadrants[4] = {0x000000000F0F0F0FULL, 0x00000000F0F0F0F0ULL,
                                           0x0F0F0F0F00000000ULL, 0xF0F0F0F000000000ULL};

// The empty squares that lie in a quadrant with an odd number of them: the
// side that moves there is likely to get the last move of that region.
inline Bitboard OddRegions(Bitboard empty) {
    Bitboard odd = 0;
    for (Bitboard quadrant : kQuadrants) {
        if (Count(empty & quadrant) & 1) {
            odd |= quadrant;
        }
    }
    return odd & empty;
}

// How promising a move is in the endgame, from the position after it: few
// replies for the opponent first (fewest nodes below), then few squares
// where replies could appear, then the parity of the region.
inline int EndgameOrder(const Position& child, Bitboard replies, int bit, Bitboard oddRegions) {
    int score = -64 * (Count(replies) + Count(replies & kCorners));
    score -= 8 * Count(Surrounding(child.opponent) & child.EmptySquares());
    if (BitMask(bit) & oddRegions) {
        score += 16;
    }
    return score;
}

}  // namespace fast
