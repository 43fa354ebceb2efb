#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/computer_player.h"
#include "engine/fast/engine.h"
#include "engine_test_support.h"

namespace {

using engine_test::FromText;
using engine_test::kSquaresOfPass;
using engine_test::NegamaxRoot;
using engine_test::Snapshot;

const std::string kStart = "---------------------------OX------XO--------------------------- X";

Board AfterMoves(std::initializer_list<const char*> moves) {
    Board board;
    for (const char* text : moves) {
        Move move{};
        EXPECT_TRUE(ParseMove(text, move));
        EXPECT_TRUE(board.PlayMove(move)) << text;
    }
    return board;
}

// Records, at every stone the computer puts, which evaluator it holds and
// how many plies below the position Think started from the stone lies.
class SpyBoard : public Board {
  public:
    void PutStone(Move move) override {
        if (m_player != nullptr) {
            m_evaluators.push_back(m_player->m_evaluator);
            m_deepestPly = std::max(m_deepestPly, m_moveNumber - m_startMoveNumber + 1);
        }
        Board::PutStone(move);
    }

    const ComputerPlayer* m_player = nullptr;
    int m_startMoveNumber = 0;
    int m_deepestPly = 0;
    std::vector<const Evaluator*> m_evaluators;
};

class ThinkTest : public ::testing::Test {
  protected:
    // A player that reports to m_control.
    ComputerPlayer Player() {
        ComputerPlayer player;
        player.m_control = m_control.Bind();
        return player;
    }

    engine_test::RecordedControl m_control;
};

TEST_F(ThinkTest, PassesWhenThereIsNoMove) {
    Board board = FromText(kSquaresOfPass + " X");
    ComputerPlayer player = Player();
    player.m_chosenMove = {3, 3};
    const Decision decision = player.Decide(board);
    EXPECT_FALSE(decision.placed);
    EXPECT_FALSE(decision.searched);
    EXPECT_FALSE(player.Think(board));
    EXPECT_EQ(board.m_sideToMove, White);
    ASSERT_EQ(board.m_history.size(), 1u);
    EXPECT_TRUE(board.m_history[0].empty());
    EXPECT_EQ(player.m_chosenMove, (Move{3, 3}));
    EXPECT_TRUE(m_control.reports.empty());

    // A finished game: the pass is refused and nothing changes.
    Board over = FromText(std::string(40, 'X') + std::string(24, 'O') + " O");
    const Snapshot before(over);
    EXPECT_FALSE(player.Think(over));
    EXPECT_TRUE(Snapshot(over) == before);
}

TEST_F(ThinkTest, PlaysASingleMoveAtOnce) {
    Board board = FromText(kSquaresOfPass + " O");
    Board expected = board;
    ASSERT_TRUE(expected.PlayMove({1, 4}));
    ComputerPlayer player = Player();
    const Board start = board;
    const Decision decision = player.Decide(board);
    EXPECT_TRUE(Snapshot(board) == Snapshot(start));
    EXPECT_TRUE(decision.placed);
    EXPECT_EQ(decision.move, (Move{1, 4}));
    EXPECT_FALSE(decision.searched);
    EXPECT_EQ(decision.nodes, 0u);
    EXPECT_TRUE(player.Think(board));
    EXPECT_EQ(player.m_chosenMove, (Move{1, 4}));
    EXPECT_TRUE(Snapshot(board) == Snapshot(expected));
    EXPECT_TRUE(m_control.reports.empty());
    EXPECT_EQ(player.m_evaluator, nullptr);
}

TEST_F(ThinkTest, ShowsEachCandidateWithTheCountLeft) {
    Board board = AfterMoves({"f5", "d6"});  // Black: c3 c4 c5 c6 c7
    ComputerPlayer player = Player();
    player.m_midgameDepth = 1;
    EXPECT_TRUE(player.Think(board));
    const std::vector<std::string> expected = {
        "コンピュータ思考中...C : 3 残り : 5", "コンピュータ思考中...C : 4 残り : 4",
        "コンピュータ思考中...C : 5 残り : 3", "コンピュータ思考中...C : 6 残り : 2",
        "コンピュータ思考中...C : 7 残り : 1", engine_test::kFinished,
    };
    EXPECT_EQ(m_control.reports, expected);
}

// The four opening moves are alike by symmetry, so every one is worth the
// same; the first in A1..H8 order, c4, is played.
TEST_F(ThinkTest, PlaysTheFirstOfEquallyValuedMoves) {
    Board board;
    board.m_computerColor = Black;
    ComputerPlayer player;
    player.m_midgameDepth = 3;

    const MiddleEvaluator middle;
    Board probe = board;
    const int best = NegamaxRoot(probe, 3, middle).value;
    for (Move move : std::vector<Move>(board.m_legalMoves[0])) {
        probe.PlayMove(move);
        EXPECT_EQ(-engine_test::Negamax(probe, 2, middle), best) << MoveToText(move);
        probe.TakeBack();
    }

    Board expected = board;
    expected.PlayMove({3, 4});
    const Decision decision = player.Decide(board);
    EXPECT_EQ(decision.move, (Move{3, 4}));
    EXPECT_EQ(decision.value, best);
    EXPECT_TRUE(decision.searched);
    EXPECT_TRUE(decision.finished);
    EXPECT_TRUE(player.Think(board));
    EXPECT_EQ(player.m_chosenMove, (Move{3, 4}));
    EXPECT_TRUE(Snapshot(board) == Snapshot(expected));
}

// Positions with a short game left, so the search to the end stays cheap.
// With the midgame depth set to 1, a search that goes deeper than one ply
// can only be a search to the end.
TEST_F(ThinkTest, StageFollowsTheMoveNumber) {
    enum Kind { Middle, Wld, Perfect };
    const struct {
        int moveNumber;
        std::string position;
        Kind kind;
    } cases[] = {
        {42, "XX--X--XXX--OXXXX-X-XXXXX-XXX-X-XX-XXXXXXXXXX-XX-X-XXX-XXXX-OX-X X", Middle},
        {43, "XXOXXX--XX--XX-XXXX-XX-XXX--XXXXXOXXXXX-X-XXX-XX-XX-XXXX-X-XX-XX X", Wld},
        {48, "X-XO-X-X-XXXXXXXXXXXXXXXX--XX-XXXXXX-XXXXXXX-XXXXXXX-XX-XXX-OXXX X", Wld},
        {49, "XXXXXXXXXXXXO-XXXXX-X-XXXXX-X-XXXXXXXX-XXXXXO-OXX-XXX-XX-XXXXXX- X", Perfect},
    };
    for (const auto& c : cases) {
        SpyBoard board;
        std::string error;
        ASSERT_TRUE(board.SetUpFromText(c.position, error)) << error;
        ASSERT_EQ(board.m_moveNumber, c.moveNumber);
        board.m_computerColor = Black;
        Board plain = board;

        ComputerPlayer player;
        player.m_midgameDepth = 1;
        // The plies are counted on the board, which only the plain search
        // plays on (no engine is lent).
        board.m_player = &player;
        board.m_startMoveNumber = board.m_moveNumber;
        EXPECT_EQ(player.m_evaluator, nullptr);
        const Board start = board;
        const Decision decision = player.Decide(board);
        EXPECT_EQ(board.ToText(), start.ToText());
        board.m_evaluators.clear();
        board.m_deepestPly = 0;
        ASSERT_TRUE(player.Think(board));
        EXPECT_EQ(player.m_evaluator, nullptr) << c.moveNumber;

        ASSERT_FALSE(board.m_evaluators.empty());
        // The last entry is Think's own move, played after the search.
        const Evaluator* lent = board.m_evaluators.front();
        for (std::size_t i = 0; i + 1 < board.m_evaluators.size(); ++i) {
            EXPECT_EQ(board.m_evaluators[i], lent);
        }
        EXPECT_EQ(board.m_evaluators.back(), nullptr);
        const int searchedPlies = board.m_deepestPly;

        const MiddleEvaluator middle;
        const WldEvaluator wld;
        const PerfectEvaluator perfect;
        const Evaluator* const byKind[] = {&middle, &wld, &perfect};
        const Evaluator* expected = byKind[c.kind];
        const int depth = c.kind == Middle ? 1 : 60;
        const engine_test::RootResult root = NegamaxRoot(plain, depth, *expected);
        EXPECT_EQ(decision.value, root.value) << c.moveNumber;
        EXPECT_EQ(player.m_chosenMove, plain.m_legalMoves[plain.m_moveNumber][root.index]);
        if (c.kind == Middle) {
            EXPECT_EQ(searchedPlies, 1);
        } else {
            EXPECT_GT(searchedPlies, 1) << c.moveNumber;
        }
    }
}

// The flag belongs to the caller: a stop set before the decision ends its
// search at once (the caller makes the flag ready before it asks), and the
// root still plays the move it chose, as after any stop.
TEST_F(ThinkTest, StopSetBeforehandEndsTheSearchAtOnce) {
    Board board = AfterMoves({"f5", "d6"});
    fast::Engine engine(1 << 20);
    for (const bool reference : {true, false}) {
        Board again = board;
        ComputerPlayer player = Player();
        player.m_midgameDepth = 8;
        player.m_engine = reference ? nullptr : &engine;
        m_control.stop.store(true);
        const Decision decision = player.Decide(again);
        EXPECT_TRUE(decision.placed);
        EXPECT_FALSE(decision.finished) << reference;
        // Every candidate's search ended at its first node with moves.
        EXPECT_LE(decision.nodes, 5u) << reference;
        ASSERT_TRUE(player.Think(again));
        EXPECT_TRUE(m_control.stop.load()) << "the flag is the caller's to clear";
        EXPECT_EQ(again.m_moveNumber, 3);
        m_control.stop.store(false);
    }
}

}  // namespace
