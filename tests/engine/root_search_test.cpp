// The search of a position's moves one by one: its values against the plain
// negamax and the solver, and what a budget that runs out leaves.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <random>

#include "engine/fast/engine.h"
#include "engine/root_search.h"
#include "engine_test_support.h"

namespace {

using engine_test::FromText;
using engine_test::Negamax;
using engine_test::RandomPosition;
using std::chrono::nanoseconds;

constexpr nanoseconds kNoLimit = nanoseconds::max();

// The plain negamax's value of every move, in list order.
std::vector<int> NegamaxValues(Board board, int depth) {
    MiddleEvaluator evaluator;
    std::vector<int> values;
    for (Move m : std::vector<Move>(board.m_legalMoves[board.m_moveNumber])) {
        board.PlayMove(m);
        values.push_back(-Negamax(board, depth - 1, evaluator));
        board.TakeBack();
    }
    return values;
}

int ValueOf(const std::vector<RootMove>& moves, Move m) {
    return std::find_if(moves.begin(), moves.end(), [&](const RootMove& r) { return r.move == m; })
        ->value;
}

class RootSearchTest : public ::testing::Test {
  protected:
    fast::Engine m_search{1 << 22};
};

TEST_F(RootSearchTest, EveryValueAndTheBestAgreeWithThePlainNegamax) {
    std::mt19937 rng(5);
    for (int moveNumber : {10, 30, 50}) {
        const Board board = RandomPosition(rng, moveNumber, 3);
        SCOPED_TRACE(board.ToText());
        const std::vector<int> expected = NegamaxValues(board, 3);
        const std::vector<Move>& legal = board.m_legalMoves[board.m_moveNumber];

        SearchBudget budget({});
        RootSearch every(board, m_search, budget);
        ASSERT_TRUE(every.Search(3, fast::GameMiddleLeaf(board.m_computerColor),
                                 RootSearch::Values::kEvery, kNoLimit));
        ASSERT_EQ(every.Moves().size(), legal.size());
        for (std::size_t i = 0; i < legal.size(); ++i) {
            EXPECT_EQ(ValueOf(every.Moves(), legal[i]), expected[i]) << MoveToText(legal[i]);
        }
        EXPECT_TRUE(
            std::is_sorted(every.Moves().begin(), every.Moves().end(),
                           [](const RootMove& a, const RootMove& b) { return a.value > b.value; }));

        // An aspiration window, narrow enough to fail on either side, finds
        // the same best value.
        for (const int aspiration : {0, 1, 50}) {
            RootSearch best(board, m_search, budget);
            best.SetAspiration(aspiration);
            EXPECT_EQ(best.Deepen(fast::GameMiddleLeaf(board.m_computerColor),
                                  RootSearch::Values::kBest, 3, kNoLimit, kNoLimit),
                      3);
            EXPECT_EQ(best.Moves().front().value,
                      *std::max_element(expected.begin(), expected.end()))
                << "aspiration " << aspiration;
            EXPECT_EQ(ValueOf(every.Moves(), best.Moves().front().move),
                      best.Moves().front().value);
        }
    }
}

// Each value is the solver's score of the position after the move, negated:
// also where the opponent must pass after it or the game ends.
TEST_F(RootSearchTest, SolveEveryGivesTheSolversScores) {
    std::mt19937 rng(8);
    std::vector<Board> boards = {FromText(engine_test::kSquaresOfPass + " O")};
    for (int i = 0; i < 3; ++i) {
        boards.push_back(RandomPosition(rng, 50, 3));
    }
    for (const Board& board : boards) {
        SCOPED_TRACE(board.ToText());
        SearchBudget budget({});
        RootSearch root(board, m_search, budget);
        ASSERT_TRUE(root.SolveEvery(kNoLimit));
        for (const RootMove& m : root.Moves()) {
            Board after = board;
            after.PlayMove(m.move);
            EXPECT_EQ(m.value, -m_search.Solve(after).score) << MoveToText(m.move);
        }
    }
    SearchBudget budget({});
    RootSearch ending(boards.front(), m_search, budget);
    ASSERT_TRUE(ending.SolveEvery(kNoLimit));
    // a4 takes two discs and ends the game, 4 to 2 with 58 empty squares.
    EXPECT_EQ(ending.Moves().front().value, 60);
}

// Each reading of this clock is an hour after the last: every phase has
// ended before it starts, yet a first depth always completes.
TEST_F(RootSearchTest, ABudgetSpentLeavesTheFirstDepthAndTheOrderBefore) {
    std::mt19937 rng(2);
    const Board board = RandomPosition(rng, 20, 4);
    auto now = std::make_shared<nanoseconds>(0);
    SearchBudget budget({}, [now] { return *now += std::chrono::hours(1); });
    RootSearch root(board, m_search, budget);
    EXPECT_EQ(root.Deepen(fast::GameMiddleLeaf(board.m_computerColor), RootSearch::Values::kBest, 8,
                          std::chrono::minutes(30), std::chrono::minutes(30)),
              1);
    const std::vector<RootMove> afterFirstDepth = root.Moves();
    EXPECT_FALSE(root.Search(2, fast::GameMiddleLeaf(board.m_computerColor),
                             RootSearch::Values::kEvery, std::chrono::minutes(30)));
    EXPECT_FALSE(root.SolveEvery(std::chrono::minutes(30)));
    ASSERT_EQ(root.Moves().size(), afterFirstDepth.size());
    for (std::size_t i = 0; i < afterFirstDepth.size(); ++i) {
        EXPECT_EQ(root.Moves()[i].move, afterFirstDepth[i].move);
        EXPECT_EQ(root.Moves()[i].value, afterFirstDepth[i].value);
    }
}

}  // namespace
