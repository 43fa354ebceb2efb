// The texts of one row of the move list, the same in every window: the move
// number from 1, the colour, the column as a letter and the row.
#pragma once

#include <array>
#include <string>

#include "board/board.h"

// Columns 0..3: "%d" of the move index plus 1, "黒" for black and "白" for any
// other colour, "A".."H" for columns 1..8 ("?" for any other, which only a
// damaged record holds), "%d" of the row. Any index a record can hold has its
// number, 2147483647 included.
std::array<std::string, 4> MoveRowTexts(int moveIndex, int color, Move square);
