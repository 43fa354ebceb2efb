// The plain search and the fast one side by side: the same root loop as
// ComputerPlayer::SearchRoot (candidates in list order, window (-99999, -best),
// strict improvement), with either search below each candidate.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/computer_player.h"
#include "engine/evaluator.h"
#include "engine/fast/engine.h"

namespace search_test {

// One way of valuing leaves, for both searches.
struct Stage {
    fast::LeafRule rule;
    int depth;

    std::unique_ptr<Evaluator> MakeEvaluator() const {
        switch (rule) {
            case fast::LeafRule::kMiddle:
                return std::make_unique<MiddleEvaluator>();
            case fast::LeafRule::kWinLossDraw:
                return std::make_unique<WldEvaluator>();
            case fast::LeafRule::kDiscDifference:
            case fast::LeafRule::kLearned:  // no plain counterpart
                break;
        }
        return std::make_unique<PerfectEvaluator>();
    }
    fast::LeafSettings Leaf(const Board& board) const {
        fast::LeafSettings leaf;
        leaf.rule = rule;
        leaf.computerColor = board.m_computerColor;
        return leaf;
    }
};

struct RootOutcome {
    int chosen = 0;
    int best = -ComputerPlayer::kInfinity;
    friend bool operator==(const RootOutcome&, const RootOutcome&) = default;
};

inline void PrintTo(const RootOutcome& outcome, std::ostream* os) {
    *os << "{chosen " << outcome.chosen << ", best " << outcome.best << "}";
}

template <class CandidateSearch>
RootOutcome RunRoot(Board& board, int depth, CandidateSearch search) {
    const std::vector<Move> moves = board.m_legalMoves[board.m_moveNumber];
    RootOutcome outcome;
    for (int i = 0; i < static_cast<int>(moves.size()); ++i) {
        board.PlayMove(moves[i]);
        const int v = -search(board, depth - 1, -ComputerPlayer::kInfinity, -outcome.best);
        board.TakeBack();
        if (v > outcome.best) {
            outcome.best = v;
            outcome.chosen = i;
        }
    }
    return outcome;
}

inline RootOutcome ReferenceRoot(Board& board, const Stage& stage) {
    const std::unique_ptr<Evaluator> evaluator = stage.MakeEvaluator();
    ComputerPlayer player;
    player.m_evaluator = evaluator.get();
    return RunRoot(board, stage.depth, [&](Board& b, int depth, int alpha, int beta) {
        return player.Search(b, depth, alpha, beta);
    });
}

inline RootOutcome FastRoot(Board& board, const Stage& stage, fast::Engine& search) {
    return RunRoot(board, stage.depth, [&](Board& b, int depth, int alpha, int beta) {
        return search.Value(b, depth, alpha, beta, stage.Leaf(b)).value;
    });
}

// The root decisions and value of both searches on one position.
inline void ExpectSameRoot(const std::string& text, const Stage& stage, fast::Engine& search,
                           int computerColor = White) {
    Board board;
    std::string error;
    ASSERT_TRUE(board.SetUpFromText(text, error)) << error;
    board.m_computerColor = computerColor;
    const RootOutcome reference = ReferenceRoot(board, stage);
    const RootOutcome fast = FastRoot(board, stage, search);
    EXPECT_EQ(fast, reference) << text << " rule " << static_cast<int>(stage.rule) << " depth "
                               << stage.depth << " computer " << computerColor;
}

}  // namespace search_test
