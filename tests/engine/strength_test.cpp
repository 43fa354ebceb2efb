// The levels of strength: the standard one is the game's own computer, every
// level keeps Think's contract, and the strong levels solve the end.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/fast/engine.h"
#include "engine/strength.h"
#include "engine_test_support.h"

namespace {

using engine_test::FromText;
using engine_test::kFinished;
using engine_test::kSquaresOfPass;
using engine_test::RandomPosition;
using engine_test::RecordedControl;
using std::chrono::nanoseconds;

// The budget never runs out: the strongest level goes as deep as its limits
// allow, which near the end is the end.
BudgetClock FrozenClock() {
    return [] { return nanoseconds(0); };
}

// Every reading is a minute after the last: the budget runs out at once.
BudgetClock RacingClock() {
    auto now = std::make_shared<nanoseconds>(0);
    return [now] { return *now += std::chrono::minutes(1); };
}

struct Played {
    bool placed;
    Move move;
    std::string position;
    std::vector<std::string> reports;
    int rootValue;
};

// The decision at level, on an engine of its own, played as the game plays
// it; what DecideAtLevel returned must agree with what was played.
Played Decide(const Board& start, int level, std::uint32_t seed = 1, BudgetClock clock = {}) {
    Board board = start;
    RecordedControl control;
    fast::Engine engine(1 << 20);
    ComputerPlayer computer;
    computer.m_control = control.Bind();
    computer.m_engine = &engine;
    std::mt19937 random(seed);
    const Decision decision = DecideAtLevel(computer, board, level, random, clock);
    EXPECT_EQ(board.ToText(), start.ToText()) << "deciding leaves the board alone";
    if (decision.placed) {
        board.PlayMove(decision.move);
    } else {
        board.Pass();
    }
    return {decision.placed, decision.move, board.ToText(), control.reports, decision.value};
}

// The final disc difference for the mover after move, empty squares counted
// for nobody, as the game's own computer's exact search counts it.
int ExactValueOf(const Board& board, Move move) {
    Board after = board;
    after.PlayMove(move);
    fast::LeafSettings leaf;
    leaf.rule = fast::LeafRule::kDiscDifference;
    fast::Engine search(1 << 20);
    return -search.Value(after, 60, -kSearchBound, kSearchBound, leaf).value;
}

TEST(StrengthTest, StandardLevelIsTheGamesOwnComputer) {
    std::mt19937 rng(41);
    for (int moveNumber : {12, 30, 42, 43, 47, 49, 52}) {
        const Board start = RandomPosition(rng, moveNumber);
        SCOPED_TRACE(start.ToText());
        Board board = start;
        RecordedControl control;
        fast::Engine engine(1 << 20);
        ComputerPlayer computer;
        computer.m_control = control.Bind();
        computer.m_engine = &engine;
        const Decision decision = computer.Decide(board);
        control.reports.clear();
        const bool placed = computer.Think(board);

        const Played level = Decide(start, kStandardLevel);
        EXPECT_EQ(level.placed, placed);
        EXPECT_EQ(level.move, computer.m_chosenMove);
        EXPECT_EQ(level.position, board.ToText());
        EXPECT_EQ(level.reports, control.reports);
        EXPECT_EQ(level.rootValue, decision.value);
    }
}

TEST(StrengthTest, EveryLevelKeepsThinksContract) {
    std::mt19937 rng(7);
    const Board midgame = RandomPosition(rng, 24, 5);
    for (int level = kWeakestLevel; level <= kStrongestLevel; ++level) {
        SCOPED_TRACE(level);
        // A pass: false, the turn handed over, nothing reported.
        const Played pass = Decide(FromText(kSquaresOfPass + " X"), level);
        EXPECT_FALSE(pass.placed);
        EXPECT_EQ(pass.position, kSquaresOfPass + " O");
        EXPECT_TRUE(pass.reports.empty());

        // A single legal move: played at once, nothing reported.
        const Played single = Decide(FromText(kSquaresOfPass + " O"), level);
        EXPECT_TRUE(single.placed);
        EXPECT_EQ(single.move, (Move{1, 4}));
        EXPECT_TRUE(single.reports.empty());

        // A choice: a legal move played, each candidate reported, then the end.
        const Played choice = Decide(midgame, level, 1, RacingClock());
        ASSERT_TRUE(choice.placed);
        Board expected = midgame;
        ASSERT_TRUE(expected.PlayMove(choice.move));
        EXPECT_EQ(choice.position, expected.ToText());
        ASSERT_GE(choice.reports.size(), 2u);
        EXPECT_EQ(choice.reports.back(), kFinished);
        EXPECT_NE(choice.reports.front().find("コンピュータ思考中..."), std::string::npos);
    }
}

// Near the end the strong levels play a move worth as much as the game's own
// computer's: the exact disc count from 11 empty squares, and from 14 at
// least the same win, draw or loss.
TEST(StrengthTest, StrongLevelsSolveTheEnd) {
    std::mt19937 rng(99);
    for (int moveNumber : {46, 49, 50}) {
        for (int i = 0; i < 3; ++i) {
            const Board start = RandomPosition(rng, moveNumber, 3);
            SCOPED_TRACE(start.ToText());
            const Played standard = Decide(start, kStandardLevel);
            for (int level : {3, 5, 6}) {
                SCOPED_TRACE(level);
                if (level == 3 && moveNumber < 50) {
                    continue;  // level 3 solves from 10 empty squares only
                }
                const Played strong = Decide(start, level, 1, FrozenClock());
                const int value = ExactValueOf(start, strong.move);
                if (moveNumber >= 49) {
                    EXPECT_EQ(value, standard.rootValue);
                } else {
                    EXPECT_EQ((value > 0) - (value < 0), standard.rootValue);
                }
            }
        }
    }
}

// At the start all four moves are alike: the levels that pick among
// near-best moves pick each of them now and then, the same for the same
// seed; the others always the same one.
TEST(StrengthTest, OnlyTheWeakLevelsPickAtRandom) {
    const Board start;
    for (int level : {1, 2, 3, 5}) {
        SCOPED_TRACE(level);
        std::set<std::string> picked;
        const std::uint32_t seeds = level <= 2 ? 16 : 3;
        for (std::uint32_t seed = 0; seed < seeds; ++seed) {
            const Played first = Decide(start, level, seed);
            EXPECT_EQ(Decide(start, level, seed).move, first.move);
            picked.insert(MoveToText(first.move));
        }
        EXPECT_EQ(picked.size(), level <= 2 ? 4u : 1u);
    }
}

TEST(StrengthTest, StopEndsTheDecisionWithALegalMove) {
    std::mt19937 rng(3);
    const Board start = RandomPosition(rng, 20, 4);
    std::atomic<bool> stop{true};
    for (int level = kWeakestLevel; level <= kStrongestLevel; ++level) {
        SCOPED_TRACE(level);
        Board board = start;
        fast::Engine engine(1 << 20);
        ComputerPlayer computer;
        computer.m_control.stop = &stop;
        computer.m_engine = &engine;
        std::mt19937 random(1);
        ASSERT_TRUE(ThinkAtLevel(computer, board, level, random));
        Board expected = start;
        EXPECT_TRUE(expected.PlayMove(computer.m_chosenMove));
        EXPECT_EQ(board.ToText(), expected.ToText());
    }
}

}  // namespace
