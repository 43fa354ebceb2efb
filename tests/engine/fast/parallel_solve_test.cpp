// A solve shared among threads gives the single thread's answer: the same
// score and the same first best move, whatever the threads' timing. Also run
// under ThreadSanitizer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/fast/fast_search.h"
#include "search_test_support.h"

namespace {

using fast::FastSearch;
using fast::SolveResult;

TEST(ParallelSolve, AgreesWithOneThread) {
    // A small table, so the threads overwrite each other's entries often.
    FastSearch single(std::size_t{1} << 18);
    FastSearch shared(std::size_t{1} << 18);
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
    FastSearch search(std::size_t{1} << 18);
    const Board board = search_test::FromText(search_test::PositionsWithEmpties(7, 14, 1).front());
    const SolveResult expected = search.Solve(board);
    for (int threads : {4, 1, 2, 2, 1}) {
        search.SetThreads(threads);
        EXPECT_EQ(search.Threads(), threads);
        EXPECT_EQ(search.Solve(board).score, expected.score);
    }
    EXPECT_GE(fast::HardwareThreads(), 1);
}

}  // namespace
