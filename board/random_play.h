// Random legal play, for tests, benchmarks and training positions: the same
// random source gives the same game everywhere.
#pragma once

#include <vector>

#include "board/board.h"

// One half-move: a pass when the side to move has no move, else one of its
// moves picked by random() modulo their number. False when the game is over.
template <class Random>
bool PlayRandomHalfMove(Board& board, Random& random) {
    if (board.IsGameOver()) {
        return false;
    }
    const std::vector<Move>& moves = board.m_legalMoves[board.m_moveNumber];
    if (moves.empty()) {
        board.Pass();
    } else {
        board.PlayMove(moves[random() % moves.size()]);
    }
    return true;
}

// Random half-moves until moveNumber stones are on the board or the game ends.
template <class Random>
void PlayRandomlyUntil(Board& board, Random& random, int moveNumber) {
    while (board.m_moveNumber < moveNumber && PlayRandomHalfMove(board, random)) {
    }
}
