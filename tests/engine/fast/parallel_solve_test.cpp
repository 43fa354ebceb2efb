// A solve shared among threads gives the single thread's answer: the same
// score and the same first best move, whatever the threads' timing; so does
// asking several candidates at once. Also run under ThreadSanitizer.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/fast/engine.h"
#include "reference_root.h"
#include "search_test_support.h"

namespace {

using fast::Engine;
using fast::SolveResult;

// The positions after each of the side to move's moves, in list order.
std::vector<fast::Position> Children(Board board) {
    std::vector<fast::Position> children;
    for (const Move move : board.m_legalMoves[board.m_moveNumber]) {
        board.PlayMove(move);
        children.push_back(fast::PositionOf(board));
        board.TakeBack();
    }
    return children;
}

TEST(ParallelSolve, AgreesWithOneThread) {
    // A small table, so the threads overwrite each other's entries often.
    Engine single(std::size_t{1} << 18);
    Engine shared(std::size_t{1} << 18);
    for (int empties : {13, 15, 17}) {
        for (const std::string& text :
             search_test::PositionsWithEmpties(90 + empties, empties, 6)) {
            const Board board = search_test::FromText(text);
            const SolveResult expected = single.Solve(board);
            for (int threads : {2, 3}) {
                shared.SetThreads(threads);
                const SolveResult result = shared.Solve(board);
                EXPECT_EQ(result.score, expected.score) << text << " threads " << threads;
                EXPECT_EQ(result.move, expected.move) << text << " threads " << threads;
                EXPECT_EQ(result.kind, expected.kind) << text;
            }
        }
    }
}

TEST(ParallelSolve, ThreadsComeAndGo) {
    Engine search(std::size_t{1} << 18);
    const Board board = search_test::FromText(search_test::PositionsWithEmpties(7, 14, 1).front());
    const SolveResult expected = search.Solve(board);
    for (int threads : {4, 1, 2, 2, 1}) {
        search.SetThreads(threads);
        EXPECT_EQ(search.Threads(), threads);
        EXPECT_EQ(search.Solve(board).score, expected.score);
    }
    EXPECT_GE(fast::HardwareThreads(), 1);
}

// The first candidate that holds the opponent to a value, asked of several
// at once on two threads, is the one that asking each in turn finds, for
// wins, draws and disc counts.
TEST(ParallelSolve, FirstCandidateHoldingTheOpponentAgrees) {
    Engine single(std::size_t{1} << 18);
    Engine shared(std::size_t{1} << 18);
    shared.SetThreads(2);
    int found = 0;
    for (const std::string& text : search_test::PositionsWithEmpties(77, 12, 8)) {
        Board board = search_test::FromText(text);
        const std::vector<fast::Position> children = Children(board);
        for (const auto& [rule, targets] :
             {std::pair{fast::LeafRule::kWinLossDraw, std::vector<int>{1, 0, -1}},
              std::pair{fast::LeafRule::kDiscDifference, std::vector<int>{8, 2, -4}}}) {
            const fast::LeafSettings leaf = search_test::Stage{rule, 60}.Leaf(board);
            for (const int target : targets) {
                int expected = -1;
                for (std::size_t i = 0; i < children.size() && expected < 0; ++i) {
                    board.PlayMove(board.m_legalMoves[board.m_moveNumber][i]);
                    if (single.Value(board, 60, -target, -target + 1, leaf).value <= -target) {
                        expected = static_cast<int>(i);
                    }
                    board.TakeBack();
                }
                std::vector<int> taken;
                const fast::HeldResult held = shared.FirstHeldTo(
                    children, target, leaf, {}, [&](int i) { taken.push_back(i); });
                EXPECT_TRUE(held.finished);
                EXPECT_EQ(held.index.value_or(-1), expected) << text << " target " << target;
                EXPECT_TRUE(std::is_sorted(taken.begin(), taken.end()));
                found += expected >= 0;
            }
        }
    }
    EXPECT_GT(found, 10);
}

// A stop ends every thread's search, none of the unfinished answers counts,
// and the helper is free again for the next search.
TEST(ParallelSolve, StopEndsCandidatesAskedAtOnce) {
    Engine search(std::size_t{1} << 18);
    search.SetThreads(2);
    // 30 empty squares: no candidate is settled in the few thousand nodes
    // before the first report.
    const Board board = search_test::FromText(search_test::PositionsWithEmpties(61, 30, 1).front());
    const std::vector<fast::Position> children = Children(board);
    ASSERT_GE(children.size(), 2U);
    // Stopped once the calling thread first reports its nodes, well inside
    // its first candidate.
    std::atomic<bool> stop{false};
    SearchControl control;
    control.stop = &stop;
    control.nodes = [&stop](std::uint64_t) { stop.store(true); };
    // Whether a candidate at least draws: no candidate settles that quickly
    // (whether one takes every disc, say, is settled at once by stable discs).
    const fast::LeafSettings leaf =
        search_test::Stage{fast::LeafRule::kDiscDifference, 60}.Leaf(board);
    std::vector<int> taken;
    const fast::HeldResult held =
        search.FirstHeldTo(children, 0, leaf, control, [&](int i) { taken.push_back(i); });
    EXPECT_FALSE(held.finished);
    EXPECT_FALSE(held.index.has_value());
    EXPECT_EQ(taken.size(), 1U) << "the calling thread asks of one candidate until the stop";
    const Board small = search_test::FromText(search_test::PositionsWithEmpties(62, 10, 1).front());
    EXPECT_EQ(search.Solve(small).score, Engine(std::size_t{1} << 18).Solve(small).score);
}

// The strongest level's selective midgame search shares its tree too: on
// two and three threads it finishes with a value in the game's range, near
// the one thread's (its probable cuts depend on the windows the threads
// happen to search with, so not always equal to it), and a stop ends it.
TEST(ParallelSolve, TheSelectiveMidgameOnSeveralThreads) {
    fast::LeafSettings selective;
    selective.rule = fast::LeafRule::kLearned;
    selective.selective = true;
    Engine single(std::size_t{1} << 20);
    Engine shared(std::size_t{1} << 20);
    const std::vector<std::string> positions = search_test::RandomGamePositions(31, 2);
    int searched = 0;
    int totalDifference = 0;
    for (std::size_t i = 10; i < positions.size() && i < 40; i += 6) {
        const Board board = search_test::FromText(positions[i]);
        const int expected = single.Value(board, 9, -64, 64, selective).value;
        for (int threads : {2, 3}) {
            shared.SetThreads(threads);
            const fast::SearchResult result = shared.Value(board, 9, -64, 64, selective);
            EXPECT_TRUE(result.finished) << positions[i];
            EXPECT_LE(std::abs(result.value), 64) << positions[i];
            totalDifference += std::abs(result.value - expected);
            ++searched;
        }
    }
    ASSERT_GT(searched, 0);
    EXPECT_LE(totalDifference, 2 * searched) << "on average more than 2 discs from one thread";

    std::atomic<bool> stop{false};
    SearchControl control;
    control.stop = &stop;
    control.nodes = [&stop](std::uint64_t) { stop.store(true); };
    shared.SetThreads(2);
    const Board board = search_test::FromText(positions[12]);
    EXPECT_FALSE(shared.Value(board, 14, -64, 64, selective, control).finished);
    const fast::SearchResult after = shared.Value(board, 9, -64, 64, selective);
    EXPECT_TRUE(after.finished) << "the helpers are free again after the stop";
    EXPECT_LE(std::abs(after.value), 64);
}

}  // namespace
