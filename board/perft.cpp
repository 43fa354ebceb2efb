#include "board/perft.h"

std::uint64_t Perft(Board& board, int depth) {
    if (depth == 0 || board.IsGameOver()) {
        return 1;
    }
    const std::vector<Move>& moves = board.m_legalMoves[board.m_moveNumber];
    if (moves.empty()) {
        board.Pass();
        const std::uint64_t leaves = Perft(board, depth - 1);
        board.TakeBack();
        return leaves;
    }
    if (depth == 1) {
        return moves.size();
    }
    std::uint64_t leaves = 0;
    // Playing a move regenerates the next stage only, so this stage's list
    // stays valid while we walk it.
    for (std::size_t i = 0; i < moves.size(); ++i) {
        board.PlayMove(moves[i]);
        leaves += Perft(board, depth - 1);
        board.TakeBack();
    }
    return leaves;
}
