// The fast search against the plain reference search: the same root
// decisions and values, and the same facts about the value in any window.
#include "engine/fast/engine.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <atomic>
#include <chrono>
#include <map>
#include <new>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/search_control.h"
#include "reference_root.h"
#include "search_test_support.h"

namespace {

using fast::Engine;
using fast::LeafRule;
using search_test::ExpectSameRoot;
using search_test::FromText;
using search_test::Stage;

constexpr int kBound = ComputerPlayer::kInfinity;

// A small table, so entries get replaced often and a test that depends on
// what the table remembers shows up.
constexpr std::size_t kSmallTable = std::size_t{1} << 16;

int ReferenceValue(Board& board, const Stage& stage, int depth, int alpha, int beta) {
    const auto evaluator = stage.MakeEvaluator();
    ComputerPlayer player;
    player.m_evaluator = evaluator.get();
    return player.Search(board, depth, alpha, beta);
}

// What the plain search tells about the value in (alpha, beta), the fast
// search must tell too: the value itself inside, a bound on the right side
// outside.
void ExpectSameVerdict(int reference, int fast, int alpha, int beta, const std::string& what) {
    if (reference > alpha && reference < beta) {
        EXPECT_EQ(fast, reference) << what;
    } else if (reference <= alpha) {
        EXPECT_LE(fast, alpha) << what << " (reference " << reference << ")";
    } else {
        EXPECT_GE(fast, beta) << what << " (reference " << reference << ")";
    }
}

void ExpectSameInWindows(const std::string& text, const Stage& stage, Engine& search,
                         std::mt19937& random) {
    Board board = FromText(text);
    const int exact = ReferenceValue(board, stage, stage.depth, -kBound, kBound);
    std::vector<std::pair<int, int>> windows = {
        {-kBound, kBound},      {-kBound, exact},       {-kBound, exact + 1},
        {exact - 1, exact + 1}, {exact, exact + 1},     {exact - 1, exact},
        {exact + 1, exact + 2}, {exact - 2, exact - 1}, {-kBound, exact - 1},
    };
    std::uniform_int_distribution<int> offset(-40, 40);
    for (int i = 0; i < 3; ++i) {
        const int a = exact + offset(random);
        windows.push_back({a, a + 1 + std::abs(offset(random))});
    }
    for (const auto& [alpha, beta] : windows) {
        const int reference = ReferenceValue(board, stage, stage.depth, alpha, beta);
        const int fast = search.Value(board, stage.depth, alpha, beta, stage.Leaf(board)).value;
        ExpectSameVerdict(reference, fast, alpha, beta,
                          text + " depth " + std::to_string(stage.depth) + " window (" +
                              std::to_string(alpha) + ", " + std::to_string(beta) + ")");
    }
}

TEST(EngineSearch, MidgameRootsMatchAtEveryStage) {
    Engine search(kSmallTable);
    const std::vector<std::string> positions = search_test::RandomGamePositions(21, 6);
    int passes = 0;
    for (const std::string& text : positions) {
        const Board board = FromText(text);
        passes += board.m_legalMoves[board.m_moveNumber].empty() && !board.IsGameOver();
        for (int depth = 1; depth <= 3; ++depth) {
            ExpectSameRoot(text, {LeafRule::kMiddle, depth}, search, depth % 2 ? White : Black);
        }
    }
    EXPECT_GT(passes, 0) << "the sample should hold forced passes";
}

TEST(EngineSearch, MidgameValuesMatchInAnyWindow) {
    Engine search(kSmallTable);
    std::mt19937 random(5);
    const std::vector<std::string> positions = search_test::RandomGamePositions(22, 3);
    for (std::size_t i = 0; i < positions.size(); i += 2) {
        ExpectSameInWindows(positions[i], {LeafRule::kMiddle, 1 + static_cast<int>(i % 4)}, search,
                            random);
    }
}

TEST(EngineSearch, DeeperMidgameRootsMatch) {
    Engine search(kSmallTable);
    const std::vector<std::string> positions = search_test::RandomGamePositions(23, 2);
    for (std::size_t i = 0; i < positions.size(); i += 3) {
        ExpectSameRoot(positions[i], {LeafRule::kMiddle, 4}, search);
    }
}

TEST(EngineSearch, EndgameRootsMatch) {
    Engine search(kSmallTable);
    for (int empties = 1; empties <= 10; ++empties) {
        for (const std::string& text :
             search_test::PositionsWithEmpties(30 + empties, empties, 8)) {
            ExpectSameRoot(text, {LeafRule::kWinLossDraw, 60}, search);
            ExpectSameRoot(text, {LeafRule::kDiscDifference, 60}, search);
        }
    }
}

TEST(EngineSearch, EndgameValuesMatchInAnyWindow) {
    Engine search(kSmallTable);
    std::mt19937 random(6);
    for (int empties : {3, 7, 9}) {
        for (const std::string& text :
             search_test::PositionsWithEmpties(40 + empties, empties, 6)) {
            ExpectSameInWindows(text, {LeafRule::kWinLossDraw, 60}, search, random);
            ExpectSameInWindows(text, {LeafRule::kDiscDifference, 60}, search, random);
        }
    }
}

// Disc-counting leaves with a depth that stops short of the end are never
// asked for by the driver, but the values must still be the plain search's.
TEST(EngineSearch, DiscRulesWithShortDepthsMatch) {
    Engine search(kSmallTable);
    for (const std::string& text : search_test::PositionsWithEmpties(50, 14, 6)) {
        for (int depth : {1, 2, 3}) {
            ExpectSameRoot(text, {LeafRule::kWinLossDraw, depth}, search);
            ExpectSameRoot(text, {LeafRule::kDiscDifference, depth}, search);
        }
    }
}

// Few discs: moves that wipe a side out, with the computer on either side.
TEST(EngineSearch, WipeOutsMatch) {
    Engine search(kSmallTable);
    std::mt19937 random(8);
    int tried = 0;
    while (tried < 150) {
        std::string text = search_test::RandomFilling(random);
        const Board board = FromText(text);
        if (board.m_discCounts[1] < 52 || board.m_legalMoves[board.m_moveNumber].empty()) {
            continue;
        }
        ++tried;
        ExpectSameRoot(text, {LeafRule::kMiddle, 1 + tried % 3}, search, White);
        ExpectSameRoot(text, {LeafRule::kMiddle, 1 + tried % 3}, search, Black);
    }
}

TEST(EngineSearch, LeavesAreValuedWithoutSearching) {
    Engine search(kSmallTable);
    // A finished game with empty squares left, and a position at depth 0.
    const std::vector<std::string> texts = {
        "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX--- O",
        search_test::RandomGamePositions(3, 1)[20],
    };
    for (const std::string& text : texts) {
        for (const Stage& stage : {Stage{LeafRule::kMiddle, 0}, Stage{LeafRule::kWinLossDraw, 0},
                                   Stage{LeafRule::kDiscDifference, 0}}) {
            Board board = FromText(text);
            const int depth = board.IsGameOver() ? 5 : 0;
            EXPECT_EQ(search.Value(board, depth, -kBound, kBound, stage.Leaf(board)).value,
                      ReferenceValue(board, stage, depth, -kBound, kBound))
                << text;
        }
    }
}

TEST(EngineSearch, LeavesTheBoardAlone) {
    Engine search(kSmallTable);
    Board board = FromText(search_test::RandomGamePositions(4, 1)[30]);
    const Board before = board;
    search.Value(board, 4, -kBound, kBound, Stage{LeafRule::kMiddle, 4}.Leaf(board));
    EXPECT_EQ(board.m_cells, before.m_cells);
    EXPECT_EQ(board.m_moveNumber, before.m_moveNumber);
    EXPECT_EQ(board.m_legalMoves[board.m_moveNumber], before.m_legalMoves[before.m_moveNumber]);
}

// Each search thread keeps the learned values of the positions it valued
// last: an evaluation set in their place, even one made where the last one
// lay, is the one that values the next search.
TEST(EngineSearch, KeptLearnedValuesBelongToTheEvaluationSet) {
    auto randomWeights = [](unsigned seed) {
        std::mt19937 random(seed);
        std::vector<fast::StageWeights> stages(1);
        for (int i = 0; i < fast::SharedWeightCount(); ++i) {
            stages[0].shared.push_back(static_cast<std::int16_t>(random() % 2001) - 1000);
        }
        return fast::DecodeWeights(fast::EncodeWeights(stages)).weights;
    };
    const auto first = randomWeights(1);
    const auto second = randomWeights(2);
    ASSERT_TRUE(first && second);
    const std::vector<std::string> positions = search_test::RandomGamePositions(5, 2);
    Engine search(kSmallTable);
    // Each evaluation made in the same place as the one before.
    alignas(fast::LearnedValue) unsigned char place[sizeof(fast::LearnedValue)];
    for (const auto& weights : {first, second, first}) {
        fast::LearnedValue* value = new (place) fast::LearnedValue(weights);
        search.SetLearnedValue(value);
        Engine fresh(kSmallTable);
        fresh.SetLearnedValue(value);
        for (std::size_t i = 10; i < positions.size(); i += 7) {
            const fast::Position p = fast::PositionOf(FromText(positions[i]));
            EXPECT_EQ(search.Estimate(p, 2), fresh.Estimate(p, 2)) << positions[i];
        }
        value->~LearnedValue();
    }
}

TEST(EngineSearch, TableStaysWithinItsSize) {
    EXPECT_EQ(Engine().TableBytes(), Engine::kDefaultTableBytes);
    EXPECT_LE(Engine(100000).TableBytes(), 100000u);
    EXPECT_GT(Engine(0).TableBytes(), 0u);
}

TEST(StopFlag, AlreadySetEndsTheSearchButNotALeaf) {
    Engine search(kSmallTable);
    Board start;
    std::atomic<bool> stop{true};
    SearchControl control;
    control.stop = &stop;
    const fast::LeafSettings leaf = Stage{LeafRule::kMiddle, 8}.Leaf(start);
    EXPECT_FALSE(search.Value(start, 8, -kBound, kBound, leaf, control).finished);
    const fast::SearchResult atLeaf = search.Value(start, 0, -kBound, kBound, leaf, control);
    EXPECT_TRUE(atLeaf.finished);
    EXPECT_EQ(atLeaf.value, 4);
}

TEST(StopFlag, EndsALongSearchPromptly) {
    Engine search(kSmallTable);
    // 30 empty squares: far beyond what finishes in the time allowed.
    Board board = FromText(search_test::PositionsWithEmpties(60, 30, 1).front());
    const fast::LeafSettings leaf = Stage{LeafRule::kDiscDifference, 60}.Leaf(board);
    std::atomic<bool> stop{false};
    SearchControl control;
    control.stop = &stop;
    std::thread stopper([&stop] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        stop.store(true);
    });
    EXPECT_FALSE(search.Value(board, 60, -kBound, kBound, leaf, control).finished);
    // Stopped before the exact pass began, a solve still names a legal move.
    const fast::SolveResult stopped = search.Solve(board, control);
    EXPECT_FALSE(stopped.finished) << "a solve asked to stop ends at once too";
    const std::vector<Move>& legal = board.m_legalMoves[board.m_moveNumber];
    EXPECT_NE(std::find(legal.begin(), legal.end(), stopped.move), legal.end());
    stopper.join();
}

}  // namespace

// Think itself, with each search below the root: the same move, root value,
// progress texts and resulting board, across the stage boundaries.
class ThinkAgreement : public ::testing::Test {
  protected:
    void SetUp() override {
        for (ComputerPlayer* player : {&m_reference, &m_fast}) {
            player->m_control.candidate = [this](const std::string& text) {
                m_shown.push_back(text);
            };
            player->m_control.finished = [this] { m_shown.push_back("(finished)"); };
        }
    }

    struct Outcome {
        bool placed;
        Move move;
        int rootValue;
        std::vector<std::string> shown;
        std::string after;
    };

    Outcome Decide(const std::string& text, bool reference, int depth, int wldFrom,
                   int perfectFrom) {
        Board board = FromText(text);
        board.m_computerColor = board.m_sideToMove;
        // One player for every decision, as in a game: its table is made once.
        ComputerPlayer& player = reference ? m_reference : m_fast;
        player.m_engine = reference ? nullptr : &m_engine;
        player.m_midgameDepth = depth;
        player.m_wldFromMove = wldFrom;
        player.m_perfectFromMove = perfectFrom;
        m_shown.clear();
        const ::Decision decision = player.Decide(board);
        if (decision.placed) {
            board.PlayMove(decision.move);
        } else {
            board.Pass();
        }
        return {decision.placed, decision.move, decision.value, m_shown, board.ToText()};
    }

    std::vector<std::string> m_shown;
    ComputerPlayer m_reference;
    ComputerPlayer m_fast;
    fast::Engine m_engine{std::size_t{1} << 20};
};

// Searches to the end decide by asking each candidate whether it reaches a
// value rather than searching its own: wins, draws and losses at the root, and
// exact values, give the same decisions as the plain search.
TEST_F(ThinkAgreement, SameDecisionsToTheEnd) {
    std::map<int, int> rootValues;
    for (const int empties : {9, 10, 11}) {
        for (const std::string& text :
             search_test::PositionsWithEmpties(300 + empties, empties, 30)) {
            const Board board = FromText(text);
            if (board.m_legalMoves[board.m_moveNumber].size() < 2) {
                continue;
            }
            for (const bool winLossDraw : {true, false}) {
                const int from = board.m_moveNumber;
                const int wldFrom = winLossDraw ? from : 61;
                const Outcome reference = Decide(text, true, 1, wldFrom, winLossDraw ? 61 : from);
                const Outcome fast = Decide(text, false, 1, wldFrom, winLossDraw ? 61 : from);
                EXPECT_EQ(fast.move, reference.move) << text << " " << winLossDraw;
                EXPECT_EQ(fast.rootValue, reference.rootValue) << text << " " << winLossDraw;
                EXPECT_EQ(fast.shown, reference.shown) << text << " " << winLossDraw;
                if (winLossDraw) {
                    ++rootValues[reference.rootValue];
                }
            }
        }
    }
    // The sample holds won, drawn and lost positions alike.
    EXPECT_GT(rootValues[1], 0);
    EXPECT_GT(rootValues[0], 0);
    EXPECT_GT(rootValues[-1], 0);
}

TEST_F(ThinkAgreement, SameDecisionsAtEveryStage) {
    const std::vector<std::string> positions = search_test::RandomGamePositions(90, 3);
    int compared = 0;
    for (std::size_t i = 0; i < positions.size(); ++i) {
        const Board board = FromText(positions[i]);
        // Thresholds moved so the searches to the end start at 11 and 8 empty
        // squares, which the plain search finishes quickly.
        const int depth = 1 + static_cast<int>(i % 3);
        const Outcome reference = Decide(positions[i], true, depth, 49, 52);
        const Outcome fast = Decide(positions[i], false, depth, 49, 52);
        EXPECT_EQ(fast.placed, reference.placed) << positions[i];
        EXPECT_EQ(fast.move, reference.move) << positions[i];
        EXPECT_EQ(fast.rootValue, reference.rootValue) << positions[i];
        EXPECT_EQ(fast.shown, reference.shown) << positions[i];
        EXPECT_EQ(fast.after, reference.after) << positions[i];
        compared += board.m_legalMoves[board.m_moveNumber].size() >= 2;
    }
    EXPECT_GT(compared, 100);
}
