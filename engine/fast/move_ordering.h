// How the endgame search orders its moves: few replies for the opponent
// first, then few squares where replies could appear, then the parity of the
// region; high in the tree a shallow search of the evaluation as well
// (SearchThread::OrderScore).
#pragma once

#include <array>

#include "engine/fast/bitboard.h"
#include "engine/fast/settings.h"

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

// How much a square is worth taking in the endgame, whatever the position:
// corners most, the squares beside them least, the edges between.
inline constexpr int kSquareOrder[64] = {
    18, 4, 16, 12, 12, 16, 4, 18,  //
    4,  2, 6,  8,  8,  6,  2, 4,   //
    16, 6, 14, 10, 10, 14, 6, 16,  //
    12, 8, 10, 0,  0,  10, 8, 12,  //
    12, 8, 10, 0,  0,  10, 8, 12,  //
    16, 6, 14, 10, 10, 14, 6, 16,  //
    4,  2, 6,  8,  8,  6,  2, 4,   //
    18, 4, 16, 12, 12, 16, 4, 18,
};

// How promising a move is in the endgame, from the position after it: few
// replies for the opponent first (fewest nodes below), then few squares
// where replies could appear, then the parity of the region and the square
// itself.
inline int EndgameOrder(const Position& child, Bitboard replies, int bit, Bitboard oddRegions) {
    int score = -settings::kOrderReplyWeight * Count(replies) -
                settings::kOrderCornerReplyWeight * Count(replies & kCorners);
    score -=
        settings::kOrderRoomWeight * Count(WithNeighbours(child.opponent) & child.EmptySquares());
    if (BitMask(bit) & oddRegions) {
        score += settings::kOrderParityBonus;
    }
    return score + settings::kOrderSquareWeight * kSquareOrder[bit];
}

}  // namespace fast
