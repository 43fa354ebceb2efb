// How many discs a move flips when it fills the last empty square: every
// other square is taken, so along each line through it the run of opponent
// discs ends at an own disc or at the border, and the four lines can be read
// as bytes and looked up.
#pragma once

#include <array>
#include <cstdint>

#include "engine/fast/bitboard.h"

namespace fast {

namespace detail {

struct LastFlipTables {
    // [position on the line][own discs on the line, as bits]: discs flipped
    // on that line by a move at the position, the rest being opponent discs.
    std::array<std::array<std::uint8_t, 256>, 8> count{};
};

constexpr LastFlipTables MakeLastFlipTables() {
    LastFlipTables tables;
    for (int position = 0; position < 8; ++position) {
        for (int own = 0; own < 256; ++own) {
            int flips = 0;
            for (int step : {-1, 1}) {
                int run = 0;
                int i = position + step;
                while (i >= 0 && i < 8 && ((own >> i) & 1) == 0) {
                    ++run;
                    i += step;
                }
                if (i >= 0 && i < 8) {
                    flips += run;
                }
            }
            tables.count[position][own] = static_cast<std::uint8_t>(flips);
        }
    }
    return tables;
}

inline constexpr LastFlipTables kLastFlips = MakeLastFlipTables();

}  // namespace detail

// Discs flipped by own moving to bit when bit is the only empty square; 0
// when the move is illegal. Squares off a diagonal read as opponent discs,
// which stop no run and so act as the border.
inline int LastFlipCount(Bitboard own, int bit) {
    const int x = bit % 8;
    const int y = bit / 8;
    const auto& count = detail::kLastFlips.count;
    const unsigned row = static_cast<unsigned>(own >> (8 * y)) & 0xFF;
    const unsigned column = detail::ColumnAToByte(own >> x);
    const unsigned diagonal = detail::DiagonalToByte(own, detail::kLines.diagonal[bit]);
    const unsigned antiDiagonal = detail::DiagonalToByte(own, detail::kLines.antiDiagonal[bit]);
    return count[x][row] + count[y][column] + count[x][diagonal] + count[x][antiDiagonal];
}

}  // namespace fast
