#include "record/move_rows.h"

#include <cstdint>

std::array<std::string, 4> MoveRowTexts(int moveIndex, int color, Move square) {
    const std::string column = square.x >= 1 && square.x <= 8
                                   ? std::string(1, static_cast<char>('A' + square.x - 1))
                                   : std::string("?");
    return {std::to_string(std::int64_t{moveIndex} + 1), color == Black ? "黒" : "白", column,
            std::to_string(square.y)};
}
