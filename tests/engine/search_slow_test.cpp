// Deeper agreement checks between the search and a plain negamax, too slow
// for the sanitizer build.
#include <gtest/gtest.h>

#include <random>

#include "engine/computer_player.h"
#include "engine_test_support.h"

namespace {

using engine_test::NegamaxRoot;
using engine_test::Snapshot;

void ExpectSameDecision(Board& board, int depth, Evaluator& evaluator) {
    const Snapshot before(board);
    const engine_test::RootResult expected = NegamaxRoot(board, depth, evaluator);
    ComputerPlayer player;
    player.m_evaluator = &evaluator;
    ASSERT_EQ(player.SearchRoot(board, depth), expected.index) << board.ToText();
    ASSERT_EQ(player.m_rootValue, expected.value) << board.ToText();
    ASSERT_TRUE(Snapshot(board) == before) << board.ToText();
}

TEST(SearchDeep, MidgameDepthsFourAndFive) {
    std::mt19937 rng(4242);
    MiddleEvaluator middle;
    for (int n = 0; n < 40; ++n) {
        Board board = engine_test::RandomPosition(rng, 4 + static_cast<int>(rng() % 45));
        ExpectSameDecision(board, n % 2 == 0 ? 4 : 5, middle);
    }
}

TEST(SearchDeep, EndgamesToTheEnd) {
    std::mt19937 rng(99);
    WldEvaluator wld;
    PerfectEvaluator perfect;
    for (int n = 0; n < 24; ++n) {
        Board board = engine_test::RandomPosition(rng, 50 + static_cast<int>(rng() % 4));
        ExpectSameDecision(board, 60, n % 2 == 0 ? static_cast<Evaluator&>(wld) : perfect);
    }
}

// The whole decision from the start, as the game makes it: depth 8.
TEST(SearchDeep, OpeningAtFullMidgameDepth) {
    Board board;
    MiddleEvaluator middle;
    ExpectSameDecision(board, 8, middle);
}

}  // namespace
