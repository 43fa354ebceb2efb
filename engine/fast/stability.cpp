#include "engine/fast/bitboard.h"

namespace fast {

namespace {

constexpr Bitboard kBorder = 0xFF818181818181FFULL;
constexpr Bitboard kColumnsAH = 0x8181818181818181ULL;
constexpr Bitboard kRows18 = 0xFF000000000000FFULL;

// The filled squares from which every square on to the border, one step of
// kStep after another, is filled. edges[i] holds the squares from which
// 2^i steps leave the board: the run is doubled three times, so it reaches
// eight squares.
template <int kStep>
Bitboard FilledToTheBorder(Bitboard filled, const Bitboard (&edges)[3]) {
    Bitboard run = filled;
    if constexpr (kStep > 0) {
        run &= (run >> kStep) | edges[0];
        run &= (run >> (2 * kStep)) | edges[1];
        run &= (run >> (4 * kStep)) | edges[2];
    } else {
        run &= (run << -kStep) | edges[0];
        run &= (run << (-2 * kStep)) | edges[1];
        run &= (run << (-4 * kStep)) | edges[2];
    }
    return run;
}

// Towards row 8 and column H, row 1 and column A, row 8 and column A, row 1
// and column H.
constexpr Bitboard kEdgesUpRight[3] = {0xFF80808080808080ULL, 0xFFFFC0C0C0C0C0C0ULL,
                                       0xFFFFFFFFF0F0F0F0ULL};
constexpr Bitboard kEdgesDownLeft[3] = {0x01010101010101FFULL, 0x030303030303FFFFULL,
                                        0x0F0F0F0FFFFFFFFFULL};
constexpr Bitboard kEdgesUpLeft[3] = {0xFF01010101010101ULL, 0xFFFF030303030303ULL,
                                      0xFFFFFFFF0F0F0F0FULL};
constexpr Bitboard kEdgesDownRight[3] = {0x80808080808080FFULL, 0xC0C0C0C0C0C0FFFFULL,
                                         0xF0F0F0F0FFFFFFFFULL};

}  // namespace

Bitboard StableDiscs(Bitboard own, Bitboard opponent) {
    const Bitboard filled = own | opponent;

    // Along a full line nothing can be flanked.
    Bitboard rows = filled & (filled >> 1);
    rows &= rows >> 2;
    rows &= rows >> 4;
    Bitboard fullRows = (rows & 0x0101010101010101ULL) * 0xFF;
    Bitboard columns = filled & (filled >> 32);
    columns &= columns >> 16;
    columns &= columns >> 8;
    Bitboard fullColumns = (columns & 0xFF) * 0x0101010101010101ULL;
    Bitboard fullDiagonals =
        FilledToTheBorder<9>(filled, kEdgesUpRight) & FilledToTheBorder<-9>(filled, kEdgesDownLeft);
    Bitboard fullAntiDiagonals =
        FilledToTheBorder<7>(filled, kEdgesUpLeft) & FilledToTheBorder<-7>(filled, kEdgesDownRight);
    // A line that ends at the border on one side cannot be flanked across
    // that side.
    fullRows |= kColumnsAH;
    fullColumns |= kRows18;
    fullDiagonals |= kBorder;
    fullAntiDiagonals |= kBorder;

    // A disc is safe along a line when the line is full or a neighbour on it
    // is a safe disc of the same colour; stable when safe along all four.
    Bitboard stable = own & fullRows & fullColumns & fullDiagonals & fullAntiDiagonals;
    if (stable == 0) {
        return 0;
    }
    while (true) {
        const Bitboard alongRow = fullRows | Shift<1>(stable) | Shift<-1>(stable);
        const Bitboard alongColumn = fullColumns | Shift<8>(stable) | Shift<-8>(stable);
        const Bitboard alongDiagonal = fullDiagonals | Shift<9>(stable) | Shift<-9>(stable);
        const Bitboard alongAnti = fullAntiDiagonals | Shift<7>(stable) | Shift<-7>(stable);
        const Bitboard grown = stable | (own & alongRow & alongColumn & alongDiagonal & alongAnti);
        if (grown == stable) {
            return stable;
        }
        stable = grown;
    }
}

}  // namespace fast
