#include <array>

#include "engine/fast/bitboard.h"

namespace fast {

namespace {

struct LineMasks {
    std::array<Bitboard, 15> diagonals{};      // x - y constant
    std::array<Bitboard, 15> antiDiagonals{};  // x + y constant
};

constexpr LineMasks MakeLineMasks() {
    LineMasks masks;
    for (int bit = 0; bit < 64; ++bit) {
        const int x = bit % 8;
        const int y = bit / 8;
        masks.diagonals[x - y + 7] |= Bitboard{1} << bit;
        masks.antiDiagonals[x + y] |= Bitboard{1} << bit;
    }
    return masks;
}

constexpr LineMasks kLineMasks = MakeLineMasks();
constexpr Bitboard kBorder = 0xFF818181818181FFULL;
constexpr Bitboard kColumnsAH = 0x8181818181818181ULL;
constexpr Bitboard kRows18 = 0xFF000000000000FFULL;

}  // namespace

Bitboard StableDiscs(Bitboard own, Bitboard opponent) {
    const Bitboard filled = own | opponent;

    // Along a full line nothing can be flanked.
    Bitboard fullRows = 0;
    for (int row = 0; row < 8; ++row) {
        const Bitboard mask = Bitboard{0xFF} << (8 * row);
        if ((filled & mask) == mask) {
            fullRows |= mask;
        }
    }
    Bitboard columns = filled & (filled >> 32);
    columns &= columns >> 16;
    columns &= columns >> 8;
    Bitboard fullColumns = (columns & 0xFF) * 0x0101010101010101ULL;
    Bitboard fullDiagonals = 0;
    Bitboard fullAntiDiagonals = 0;
    for (int i = 0; i < 15; ++i) {
        if ((filled & kLineMasks.diagonals[i]) == kLineMasks.diagonals[i]) {
            fullDiagonals |= kLineMasks.diagonals[i];
        }
        if ((filled & kLineMasks.antiDiagonals[i]) == kLineMasks.antiDiagonals[i]) {
            fullAntiDiagonals |= kLineMasks.antiDiagonals[i];
        }
    }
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
