// The values of a position's moves for hints and analysis.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <random>

#include "engine/analysis.h"
#include "engine/fast/engine.h"
#include "engine_test_support.h"

namespace {

using engine_test::FromText;
using engine_test::kSquaresOfPass;
using engine_test::RandomPosition;
using std::chrono::milliseconds;

void ExpectEveryLegalMoveInOrder(const Board& board, const std::vector<MoveValue>& values) {
    const std::vector<Move>& legal = board.m_legalMoves[board.m_moveNumber];
    ASSERT_EQ(values.size(), legal.size());
    for (std::size_t i = 0; i < legal.size(); ++i) {
        EXPECT_EQ(values[i].move, legal[i]);
    }
}

// Near the end every value is exact whatever the budget, and is what the
// solver gives for the position after the move.
TEST(AnalysisTest, NearTheEndEveryValueIsTheSolversScore) {
    std::mt19937 rng(21);
    std::vector<Board> boards = {FromText(kSquaresOfPass + " O")};
    for (int moveNumber : {49, 53, 58}) {
        boards.push_back(RandomPosition(rng, moveNumber, 2));
    }
    fast::Engine engine(1 << 20);
    fast::Engine solver(1 << 20);
    for (const Board& board : boards) {
        SCOPED_TRACE(board.ToText());
        const std::vector<MoveValue> values = EvaluateMoves(engine, board, milliseconds(0));
        ExpectEveryLegalMoveInOrder(board, values);
        for (const MoveValue& m : values) {
            EXPECT_TRUE(m.exact);
            Board after = board;
            after.PlayMove(m.move);
            EXPECT_EQ(m.value, -solver.Solve(after).score) << MoveToText(m.move);
        }
    }
}

// Far from the end, or when told to stop, every value is an estimate in
// discs.
TEST(AnalysisTest, EstimatesWhenTheEndIsOutOfReach) {
    std::mt19937 rng(4);
    std::atomic<bool> stop{true};
    SearchControl stopped;
    stopped.stop = &stop;
    fast::Engine engine(1 << 20);
    for (int moveNumber : {5, 30, 40}) {
        const Board board = RandomPosition(rng, moveNumber, 3);
        SCOPED_TRACE(board.ToText());
        for (const SearchControl& control : {SearchControl{}, stopped}) {
            const std::vector<MoveValue> values =
                EvaluateMoves(engine, board, milliseconds(0), control);
            ExpectEveryLegalMoveInOrder(board, values);
            for (const MoveValue& m : values) {
                EXPECT_FALSE(m.exact);
                EXPECT_LE(std::abs(m.value), 64);
            }
        }
    }
}

TEST(AnalysisTest, NoMoveNoValues) {
    fast::Engine engine(1 << 20);
    EXPECT_TRUE(EvaluateMoves(engine, FromText(kSquaresOfPass + " X"), milliseconds(100)).empty());
    Board over = FromText(kSquaresOfPass + " O");
    over.PlayMove({1, 4});
    ASSERT_TRUE(over.IsGameOver());
    EXPECT_TRUE(EvaluateMoves(engine, over, milliseconds(100)).empty());
}

}  // namespace
