// The midgame evaluation on bitboards: the same weighted sum as the mailbox
// MiddleEvaluator, to the integer, with the edge and diagonal features looked
// up in tables built once per set of weights.
#pragma once

#include <array>

#include "engine/fast/bitboard.h"
#include "engine/middle_weights.h"

namespace fast {

using ::MiddleWeights;

// The value of the wipe-out term only depends on whether the side to move is
// the computer: +1 when it is, -1 when the opponent is, 0 when the computer's
// colour is neither Black nor White (then no wipe-out can be scored).
inline int ComputerSide(int sideToMove, int computerColor) {
    if (computerColor != Black && computerColor != White) {
        return 0;
    }
    return sideToMove == computerColor ? 1 : -1;
}

class MiddleValue {
  public:
    explicit MiddleValue(const MiddleWeights& weights);

    const MiddleWeights& Weights() const { return m_weights; }

    // The value for the side to move; moveCount is the number of its legal
    // moves.
    int Evaluate(const Position& p, int moveCount, int computerSide) const {
        const Bitboard own = p.own;
        const Bitboard opponent = p.opponent;
        int value = m_weights.mobility * moveCount;
        value += m_weights.openness * (Openness(own, opponent) - Openness(opponent, own));
        value += m_edge[EdgeIndex(own & 0xFF, opponent & 0xFF)];
        value += m_edge[EdgeIndex(own >> 56, opponent >> 56)];
        value += m_edge[EdgeIndex(ColumnA(own), ColumnA(opponent))];
        value += m_edge[EdgeIndex(ColumnA(own >> 7), ColumnA(opponent >> 7))];
        value += m_diagonal[EdgeIndex(Diagonal(own), Diagonal(opponent))];
        value += m_diagonal[EdgeIndex(AntiDiagonal(own), AntiDiagonal(opponent))];
        value += m_cornerLessStable * (Count(own & kCorners) - Count(opponent & kCorners));
        if (computerSide != 0) {
            const Bitboard computerDiscs = computerSide > 0 ? own : opponent;
            if (computerDiscs == 0) {
                value += computerSide > 0 ? -1000 : 1000;
            }
        }
        return value;
    }

    int Evaluate(const Position& p, int computerSide) const {
        return Evaluate(p, Count(Moves(p.own, p.opponent)), computerSide);
    }

  private:
    // Sum over the discs of one side of their empty neighbours.
    static int Openness(Bitboard discs, Bitboard other) {
        const Bitboard empty = ~(discs | other);
        return Count(Shift<1>(discs) & empty) + Count(Shift<-1>(discs) & empty) +
               Count(Shift<8>(discs) & empty) + Count(Shift<-8>(discs) & empty) +
               Count(Shift<7>(discs) & empty) + Count(Shift<-7>(discs) & empty) +
               Count(Shift<9>(discs) & empty) + Count(Shift<-9>(discs) & empty);
    }
    // Each gathers the eight squares of one line into a byte, in order along
    // the line.
    static unsigned ColumnA(Bitboard b) {
        return static_cast<unsigned>(((b & 0x0101010101010101ULL) * 0x0102040810204080ULL) >> 56);
    }
    static unsigned Diagonal(Bitboard b) {
        return static_cast<unsigned>(((b & 0x8040201008040201ULL) * 0x0101010101010101ULL) >> 56);
    }
    static unsigned AntiDiagonal(Bitboard b) {
        return static_cast<unsigned>(((b & 0x0102040810204080ULL) * 0x0101010101010101ULL) >> 56);
    }
    int EdgeIndex(Bitboard ownLine, Bitboard opponentLine) const {
        return m_base3[ownLine & 0xFF] + 2 * m_base3[opponentLine & 0xFF];
    }

    MiddleWeights m_weights;
    // For a line whose base-3 digits are 0 empty, 1 own, 2 opponent: its
    // corner-access, stable-disc and pattern terms (edges), or its X-square
    // term (diagonals), for the side to move.
    std::array<int, 6561> m_edge{};
    std::array<int, 6561> m_diagonal{};
    std::array<int, 256> m_base3{};
    // Corners count for the corner term and, once too often, among the
    // stable edge discs of both their edges.
    int m_cornerLessStable = 0;
};

}  // namespace fast
