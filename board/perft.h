// Perft: the number of leaves of the game tree a given number of half-moves
// deep. A finished game and a used-up depth each count one leaf; a side with
// no move while the game goes on passes, and the pass is a half-move.
#pragma once

#include <cstdint>

#include "board/board.h"

std::uint64_t Perft(Board& board, int depth);
