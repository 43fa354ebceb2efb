#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "engine/computer_player.h"
#include "engine/fast/engine.h"
#include "engine_test_support.h"

namespace {

using engine_test::FromText;
using engine_test::kSquaresOfPass;
using engine_test::LastStone;
using engine_test::Negamax;
using engine_test::NegamaxRoot;
using engine_test::ScriptedEvaluator;
using engine_test::Snapshot;

constexpr int kInf = ComputerPlayer::kInfinity;

// Counts the stones the search puts.
class SpyBoard : public Board {
  public:
    void PutStone(Move move) override {
        ++m_puts;
        Board::PutStone(move);
    }
    int m_puts = 0;
};

SpyBoard SpyFromText(const std::string& text) {
    SpyBoard board;
    std::string error;
    EXPECT_TRUE(board.SetUpFromText(text, error)) << error;
    return board;
}

// X to move has no move; O has one, a4, after which neither side can move.
const std::string kBlackMustPass = kSquaresOfPass + " X";
// Neither side can move, with empty squares left.
const std::string kStuck =
    "O------X"
    "O-------"
    "O-------"
    "O-------"
    "--------"
    "--------"
    "--------"
    "-------X X";

class SearchTest : public ::testing::Test {};

// The value a leaf after the root's move m is worth to the root's side.
ScriptedEvaluator ByRootMove(const std::vector<int>& values, const Board& root) {
    const std::vector<Move> moves = root.m_legalMoves[root.m_moveNumber];
    return ScriptedEvaluator([values, moves](const Board& board) {
        const Move last = LastStone(board);
        for (std::size_t i = 0; i < moves.size(); ++i) {
            if (moves[i] == last) {
                return -values[i];  // seen from the opponent, who is to move
            }
        }
        ADD_FAILURE() << "leaf after an unexpected move";
        return 0;
    });
}

TEST_F(SearchTest, AgreesWithPlainNegamaxOnRandomPositions) {
    std::mt19937 rng(31337);
    const MiddleEvaluator middle;
    const WldEvaluator wld;
    const PerfectEvaluator perfect;
    using Kind = ComputerPlayer::Stage::Kind;
    struct Stage {
        int firstMove, lastMove, depthFrom, depthTo;
        const Evaluator* evaluator;
        Kind kind;
        int count;
    };
    const Stage stages[] = {
        {0, 50, 1, 3, &middle, Kind::kMidgame, 150},
        {54, 58, 60, 60, &wld, Kind::kWinLossDraw, 60},
        {54, 58, 60, 60, &perfect, Kind::kExact, 60},
    };
    fast::Engine engine(std::size_t{1} << 20);
    for (const Stage& stage : stages) {
        for (int n = 0; n < stage.count; ++n) {
            const int moveNumber =
                stage.firstMove + static_cast<int>(rng() % (stage.lastMove - stage.firstMove + 1));
            Board board = engine_test::RandomPosition(rng, moveNumber);
            const int depth =
                stage.depthFrom + static_cast<int>(rng() % (stage.depthTo - stage.depthFrom + 1));
            const Snapshot before(board);
            const engine_test::RootResult expected = NegamaxRoot(board, depth, *stage.evaluator);

            // The engine's root, as Think runs it.
            ComputerPlayer player;
            player.m_engine = &engine;
            const ComputerPlayer::RootChoice choice =
                player.ChooseAtRoot(board, {stage.kind, depth});
            ASSERT_EQ(choice.index, expected.index) << board.ToText() << " depth " << depth;
            ASSERT_EQ(choice.value, expected.value) << board.ToText() << " depth " << depth;
            ASSERT_TRUE(choice.finished);
            ASSERT_TRUE(Snapshot(board) == before) << board.ToText();

            // The plain search's own root, with the evaluator lent.
            player.m_evaluator = const_cast<Evaluator*>(stage.evaluator);
            ASSERT_EQ(player.SearchRoot(board, depth), expected.index) << board.ToText();
            ASSERT_TRUE(Snapshot(board) == before) << board.ToText();

            // Any window: exact inside it, a bound on the right side outside.
            const int exact = Negamax(board, depth, *stage.evaluator);
            const int alpha = exact - 3 + static_cast<int>(rng() % 5);
            const int beta = alpha + 1 + static_cast<int>(rng() % 4);
            const int r = player.Search(board, depth, alpha, beta);
            if (exact <= alpha) {
                ASSERT_LE(r, alpha);
                ASSERT_GE(r, exact);
            } else if (exact >= beta) {
                ASSERT_GE(r, beta);
                ASSERT_LE(r, exact);
            } else {
                ASSERT_EQ(r, exact);
            }
            ASSERT_EQ(player.Search(board, depth, -kInf, kInf), exact);
            ASSERT_TRUE(Snapshot(board) == before) << board.ToText();
        }
    }
}

// From the start (c4, d3, e6, f5 for Black), one ply: each leaf's value is
// scripted by the move that led to it.
TEST_F(SearchTest, WindowEdges) {
    const struct {
        const char* what;
        std::vector<int> values;
        int alpha, beta;
        int expected;
        int evaluations;
    } cases[] = {
        {"equal to beta cuts off", {3, 5, 9, 1}, 0, 5, 5, 2},
        {"above beta returns the value itself", {7, 1, 1, 1}, 0, 5, 7, 1},
        {"all below alpha return alpha", {1, 2, 3, 2}, 4, 10, 4, 4},
        {"equal to alpha does not raise it", {1, 4, 3, 2}, 4, 10, 4, 4},
        {"best inside the window", {1, 6, 3, 8}, 4, 10, 8, 4},
        {"full window", {-3, 6, 6, 2}, -kInf, kInf, 6, 4},
        {"empty window", {1, 2, 3, 4}, 5, 5, 5, 4},
    };
    for (const auto& c : cases) {
        Board board;
        const Snapshot before(board);
        ScriptedEvaluator evaluator = ByRootMove(c.values, board);
        ComputerPlayer player;
        player.m_evaluator = &evaluator;
        EXPECT_EQ(player.Search(board, 1, c.alpha, c.beta), c.expected) << c.what;
        EXPECT_EQ(evaluator.m_calls, c.evaluations) << c.what;
        EXPECT_TRUE(Snapshot(board) == before) << c.what;
    }
}

TEST_F(SearchTest, LeavesAreEvaluatedWithoutPlaying) {
    const struct {
        const char* what;
        std::string position;
        int depth;
    } cases[] = {
        {"depth 0", "---------------------------OX------XO--------------------------- X", 0},
        {"full board", std::string(40, 'X') + std::string(24, 'O') + " O", 5},
        {"neither side can move", kStuck, 5},
    };
    for (const auto& c : cases) {
        SpyBoard board = SpyFromText(c.position);
        const Snapshot before(board);
        // Neither a stone nor a pass before the leaf is valued.
        std::size_t historyAtLeaf = 0;
        ScriptedEvaluator evaluator([&](const Board& leaf) {
            historyAtLeaf = leaf.m_history.size();
            return 42;
        });
        ComputerPlayer player;
        player.m_evaluator = &evaluator;
        EXPECT_EQ(player.Search(board, c.depth, -kInf, kInf), 42) << c.what;
        EXPECT_EQ(board.m_puts, 0) << c.what;
        EXPECT_EQ(evaluator.m_calls, 1) << c.what;
        EXPECT_EQ(historyAtLeaf, board.m_history.size()) << c.what;
        EXPECT_TRUE(Snapshot(board) == before) << c.what;
    }
}

TEST_F(SearchTest, PassCostsNoDepth) {
    SpyBoard board = SpyFromText(kBlackMustPass);
    const Snapshot before(board);
    // 7 after White's a4 (pass and stone in the history); 100 anywhere else,
    // which a pass that used up the depth would reach.
    ScriptedEvaluator evaluator([](const Board& b) { return b.m_history.size() == 2 ? 7 : 100; });
    ComputerPlayer player;
    player.m_evaluator = &evaluator;
    // Black passes, White plays a4 and Black, to move again, is worth 7.
    EXPECT_EQ(player.Search(board, 1, -kInf, kInf), 7);
    EXPECT_EQ(board.m_puts, 1);
    EXPECT_TRUE(Snapshot(board) == before);
}

TEST_F(SearchTest, StopSetBeforeTheSearch) {
    engine_test::RecordedControl control;
    control.stop.store(true);
    ScriptedEvaluator evaluator([](const Board&) { return 42; });
    ComputerPlayer player;
    player.m_control = control.Bind();
    player.m_evaluator = &evaluator;

    SpyBoard start =
        SpyFromText("---------------------------OX------XO--------------------------- X");
    const Snapshot before(start);
    EXPECT_EQ(player.Search(start, 3, -kInf, kInf), -kInf);
    EXPECT_EQ(start.m_puts, 0);
    EXPECT_TRUE(Snapshot(start) == before);
    EXPECT_EQ(player.Search(start, 0, -kInf, kInf), 42) << "a leaf still evaluates";

    // A pass is no move: the node passes, and the opponent's node stops.
    SpyBoard pass = SpyFromText(kBlackMustPass);
    const Snapshot passBefore(pass);
    EXPECT_EQ(player.Search(pass, 3, -kInf, kInf), kInf);
    EXPECT_EQ(pass.m_puts, 0);
    EXPECT_TRUE(Snapshot(pass) == passBefore);
    EXPECT_EQ(evaluator.m_calls, 1);
}

// The first leaf sets the stop flag: its parent stops at its next move and
// -99999 climbs up, negated at every level and cut off wherever it meets the
// bound of a window.
TEST_F(SearchTest, StopSetDuringTheSearch) {
    for (int depth = 1; depth <= 5; ++depth) {
        Board board;
        const Snapshot before(board);
        engine_test::RecordedControl control;
        ScriptedEvaluator evaluator([&control](const Board&) {
            control.stop.store(true);
            return 5;
        });
        ComputerPlayer player;
        player.m_control = control.Bind();
        player.m_evaluator = &evaluator;
        EXPECT_EQ(player.Search(board, depth, -kInf, kInf), depth % 2 == 1 ? -kInf : kInf)
            << "depth " << depth;
        EXPECT_EQ(evaluator.m_calls, 1);
        EXPECT_TRUE(Snapshot(board) == before);
    }
}

TEST_F(SearchTest, RootKeepsTheFirstOfEqualCandidates) {
    const struct {
        std::vector<int> values;
        int index;
        int value;
    } cases[] = {
        {{3, 5, 5, 4}, 1, 5},
        {{5, 5, 5, 5}, 0, 5},
        {{1, 2, 3, 9}, 3, 9},
        {{-kInf, -kInf, -kInf, -kInf}, 0, -kInf},
    };
    for (const auto& c : cases) {
        Board board;
        ScriptedEvaluator evaluator = ByRootMove(c.values, board);
        ComputerPlayer player;
        player.m_evaluator = &evaluator;
        EXPECT_EQ(player.SearchRoot(board, 1), c.index);
        const ComputerPlayer::RootChoice choice = player.SearchRootChoice(board, 1);
        EXPECT_EQ(choice.index, c.index);
        EXPECT_EQ(choice.value, c.value);
    }
}

// The first candidate gets the full window; every later one only has to
// show whether it beats the best so far, so with all leaves alike each later
// candidate is cut off after its first reply.
TEST_F(SearchTest, LaterCandidatesOnlyNeedToBeatTheBest) {
    Board board;
    Board afterFirst = board;
    afterFirst.PlayMove(board.m_legalMoves[0][0]);
    const int repliesToFirst = static_cast<int>(afterFirst.m_legalMoves[1].size());
    ScriptedEvaluator evaluator([](const Board&) { return 0; });
    ComputerPlayer player;
    player.m_evaluator = &evaluator;
    const ComputerPlayer::RootChoice choice = player.SearchRootChoice(board, 2);
    EXPECT_EQ(choice.index, 0);
    EXPECT_EQ(evaluator.m_calls, repliesToFirst + 3);
    EXPECT_EQ(choice.nodes, static_cast<std::uint64_t>(4 + repliesToFirst + 3));
}

// A stop while the second of four candidates is searched: that candidate
// comes back worth 99999 and stays chosen; the rest are still announced.
TEST_F(SearchTest, RootGoesOnThroughEveryCandidateAfterAStop) {
    Board board;
    Board afterFirst = board;
    afterFirst.PlayMove(board.m_legalMoves[0][0]);
    const int leavesOfFirst = static_cast<int>(afterFirst.m_legalMoves[1].size());

    // Every leaf of the first candidate is worth 0 to Black; the first leaf of
    // the second is worth more, so its node goes on to the next move and
    // meets the stop there.
    int calls = 0;
    engine_test::RecordedControl control;
    ScriptedEvaluator evaluator([&](const Board&) {
        if (++calls == leavesOfFirst + 1) {
            control.stop.store(true);
            return 100;
        }
        return 0;
    });
    ComputerPlayer player;
    player.m_control = control.Bind();
    player.m_evaluator = &evaluator;
    const ComputerPlayer::RootChoice choice = player.SearchRootChoice(board, 2);
    EXPECT_EQ(choice.index, 1);
    EXPECT_EQ(choice.value, kInf);
    EXPECT_FALSE(choice.finished);
    EXPECT_EQ(control.reports.size(), 5u);
    EXPECT_EQ(control.reports.back(), engine_test::kFinished);
}

}  // namespace
