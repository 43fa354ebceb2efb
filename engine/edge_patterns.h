// The edge pattern tables of the midgame evaluation. An edge is keyed as a
// base-3 number whose digits are its cell values plus one (white 0, empty 1,
// black 2), the first square the most significant digit: keys run from 0 to
// 6560 and 3280 is the empty edge. One table scores black, one white; the
// white table is the black table with the colours swapped.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "board/board.h"

namespace edge_patterns {

inline constexpr int kKeys = 6561;
inline constexpr int kEmptyEdgeKey = 3280;

// X: a disc of the colour scored, O: the other colour, '.': empty. Each
// sequence scores the same read backwards, so a reversed entry is implied.
struct Row {
    int value;
    std::string_view sequence;
};

inline constexpr std::array<Row, 25> kRows = {{
    {12, ".OOOOOOX"}, {12, ".OOOOOXX"}, {12, "X.OOOOOX"}, {12, "XXXXXXXX"},  {10, ".OOOOXO."},
    {10, ".OOOXOO."}, {10, ".OOOXXO."}, {10, ".OOXXOO."}, {10, ".OOXXXO."},  {10, ".OXXXXO."},
    {9, "..OOOOOX"},  {9, ".OOOOOX."},  {9, ".XXXXXXX"},  {8, ".OXXXXXO"},   {8, ".XXXXXX."},
    {8, "OXXXXXXX"},  {6, "..XXXX.."},  {6, "OXXXXXXO"},  {5, "OOXXXXXO"},   {4, ".XXXXX.O"},
    {-4, "..XXXXX."}, {-8, "..O.O.XX"}, {-8, "..OXO..X"}, {-12, ".X.XXXX."}, {-12, ".XX.XXX."},
}};

using Table = std::array<std::int8_t, kKeys>;

// The key of a sequence written with X, O and '.', X standing for color.
constexpr int KeyOf(std::string_view sequence, int color, bool reversed) {
    int key = 0;
    for (std::size_t i = 0; i < sequence.size(); ++i) {
        const char symbol = sequence[reversed ? sequence.size() - 1 - i : i];
        const int cell = symbol == 'X' ? color : symbol == 'O' ? -color : Empty;
        key = key * 3 + cell + 1;
    }
    return key;
}

constexpr Table BuildTable(int color) {
    Table table{};
    for (const Row& row : kRows) {
        table[KeyOf(row.sequence, color, false)] = static_cast<std::int8_t>(row.value);
        table[KeyOf(row.sequence, color, true)] = static_cast<std::int8_t>(row.value);
    }
    return table;
}

inline constexpr Table kBlack = BuildTable(Black);
inline constexpr Table kWhite = BuildTable(White);

}  // namespace edge_patterns
