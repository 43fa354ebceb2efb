// Helpers shared by the engine tests: positions from text and from random
// games, a snapshot of everything a search must leave as it found it, and a
// plain negamax without pruning to check the search against.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "board/board.h"
#include "board/random_play.h"
#include "engine/evaluator.h"
#include "engine/search_control.h"

namespace engine_test {

// What a search reported to a control of the test's own, in order: each
// candidate's text, then kFinished. Read on the searching thread.
inline const std::string kFinished = "(finished)";

struct RecordedControl {
    std::atomic<bool> stop{false};
    std::vector<std::string> reports;

    SearchControl Bind() {
        SearchControl control;
        control.stop = &stop;
        control.candidate = [this](const std::string& text) { reports.push_back(text); };
        control.finished = [this] { reports.push_back(kFinished); };
        return control;
    }
};

// The squares of a position where X has no move and O's only move is a4,
// after which neither side can move; a blank and the side follow.
inline const std::string kSquaresOfPass =
    "O------X"
    "X-------"
    "X-------"
    "--------"
    "--------"
    "--------"
    "--------"
    "-------X";

inline Board FromText(const std::string& text, int computerColor = White) {
    Board board;
    std::string error;
    EXPECT_TRUE(board.SetUpFromText(text, error)) << error << ": " << text;
    board.m_computerColor = computerColor;
    return board;
}

// A position reached by random legal play from the start, moveNumber stones
// in; passes are played as they come. Retries until a game gets that far
// with a side to move that has at least minMoves moves.
inline Board RandomPosition(std::mt19937& rng, int moveNumber, std::size_t minMoves = 2) {
    for (;;) {
        Board board;
        board.m_computerColor = rng() % 2 == 0 ? Black : White;
        PlayRandomlyUntil(board, rng, moveNumber);
        if (board.m_moveNumber == moveNumber &&
            board.m_legalMoves[board.m_moveNumber].size() >= minMoves) {
            return board;
        }
    }
}

// Everything a search must restore.
struct Snapshot {
    explicit Snapshot(const Board& board)
        : cells(board.m_cells),
          emptyNeighbours(board.m_emptyNeighbours),
          discCounts(board.m_discCounts),
          side(board.m_sideToMove),
          moveNumber(board.m_moveNumber),
          historySize(board.m_history.size()),
          moves(board.m_legalMoves[board.m_moveNumber]),
          masks(board.m_flipMasks[board.m_moveNumber]) {}

    std::array<int, Board::kCells> cells;
    std::array<int, Board::kCells> emptyNeighbours;
    std::array<int, 3> discCounts;
    int side;
    int moveNumber;
    std::size_t historySize;
    std::vector<Move> moves;
    std::array<int, Board::kCells> masks;

    bool operator==(const Snapshot&) const = default;
};

// Negamax over every move, no pruning, moves played through the Board's own
// PlayMove and Pass.
inline int Negamax(Board& board, int depth, const Evaluator& evaluator) {
    if (board.IsGameOver() || depth == 0) {
        return evaluator.Evaluate(board);
    }
    const std::vector<Move> moves = board.m_legalMoves[board.m_moveNumber];
    if (moves.empty()) {
        board.Pass();
        const int v = -Negamax(board, depth, evaluator);
        board.TakeBack();
        return v;
    }
    int best = std::numeric_limits<int>::min();
    for (Move move : moves) {
        board.PlayMove(move);
        best = std::max(best, -Negamax(board, depth - 1, evaluator));
        board.TakeBack();
    }
    return best;
}

struct RootResult {
    int index;
    int value;
};

// The root decision: every candidate searched depth - 1 further, the first
// best in list order.
inline RootResult NegamaxRoot(Board& board, int depth, const Evaluator& evaluator) {
    const std::vector<Move> moves = board.m_legalMoves[board.m_moveNumber];
    RootResult result{-1, std::numeric_limits<int>::min()};
    for (std::size_t i = 0; i < moves.size(); ++i) {
        board.PlayMove(moves[i]);
        const int v = -Negamax(board, depth - 1, evaluator);
        board.TakeBack();
        if (v > result.value) {
            result = {static_cast<int>(i), v};
        }
    }
    return result;
}

// An evaluator whose value a test supplies; counts its calls.
class ScriptedEvaluator : public Evaluator {
  public:
    explicit ScriptedEvaluator(std::function<int(const Board&)> value)
        : m_value(std::move(value)) {}
    int Evaluate(const Board& board) const override {
        ++m_calls;
        return m_value(board);
    }

    std::function<int(const Board&)> m_value;
    mutable int m_calls = 0;
};

// The stone placed by the last half-move, or {0, 0} after a pass or none.
inline Move LastStone(const Board& board) {
    if (board.m_history.empty() || board.m_history.back().empty()) {
        return {0, 0};
    }
    const FlipRecord& placed = board.m_history.back().front();
    return {placed.x, placed.y};
}

}  // namespace engine_test
