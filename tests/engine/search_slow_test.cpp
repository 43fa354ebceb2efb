// Deeper agreement checks between the search and a plain negamax, too slow
// for the sanitizer build.
#include <gtest/gtest.h>

#include <random>

#include "engine/computer_player.h"
#include "engine/fast/engine.h"
#include "engine_test_support.h"

namespace {

using engine_test::NegamaxRoot;
using engine_test::Snapshot;
using Kind = ComputerPlayer::Stage::Kind;

// The engine's root, as Think runs it, against a plain negamax.
void ExpectSameDecision(Board& board, int depth, Kind kind, const Evaluator& evaluator) {
    const Snapshot before(board);
    const engine_test::RootResult expected = NegamaxRoot(board, depth, evaluator);
    fast::Engine engine(std::size_t{1} << 22);
    ComputerPlayer player;
    player.m_engine = &engine;
    const ComputerPlayer::RootChoice choice = player.ChooseAtRoot(board, {kind, depth});
    ASSERT_EQ(choice.index, expected.index) << board.ToText();
    ASSERT_EQ(choice.value, expected.value) << board.ToText();
    ASSERT_TRUE(Snapshot(board) == before) << board.ToText();
}

TEST(SearchDeep, MidgameDepthsFourAndFive) {
    std::mt19937 rng(4242);
    const MiddleEvaluator middle;
    for (int n = 0; n < 40; ++n) {
        Board board = engine_test::RandomPosition(rng, 4 + static_cast<int>(rng() % 45));
        ExpectSameDecision(board, n % 2 == 0 ? 4 : 5, Kind::kMidgame, middle);
    }
}

TEST(SearchDeep, EndgamesToTheEnd) {
    std::mt19937 rng(99);
    const WldEvaluator wld;
    const PerfectEvaluator perfect;
    for (int n = 0; n < 24; ++n) {
        Board board = engine_test::RandomPosition(rng, 50 + static_cast<int>(rng() % 4));
        if (n % 2 == 0) {
            ExpectSameDecision(board, 60, Kind::kWinLossDraw, wld);
        } else {
            ExpectSameDecision(board, 60, Kind::kExact, perfect);
        }
    }
}

// The whole decision from the start, as the game makes it: depth 8.
TEST(SearchDeep, OpeningAtFullMidgameDepth) {
    Board board;
    const MiddleEvaluator middle;
    ExpectSameDecision(board, 8, Kind::kMidgame, middle);
}

}  // namespace
