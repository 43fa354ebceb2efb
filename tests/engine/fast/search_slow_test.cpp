// The heavy comparisons of the fast search with the plain one: thousands of
// positions from random games at every stage, the real depths on a sample,
// and the published endgame suite. Too slow for a sanitizer build; run by the
// plain build (ctest names start with "slow.").
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/fast/engine.h"
#include "reference_root.h"
#include "search_test_support.h"

namespace {

using fast::Engine;
using fast::LeafRule;
using search_test::ExpectSameRoot;
using search_test::FromText;
using search_test::Stage;

// The stage the driver picks for a position at the default thresholds, with
// the midgame depth given.
Stage StageFor(const Board& board, int midgameDepth) {
    if (board.m_moveNumber >= 49) {
        return {LeafRule::kDiscDifference, 60};
    }
    if (board.m_moveNumber >= 43) {
        return {LeafRule::kWinLossDraw, 60};
    }
    return {LeafRule::kMiddle, midgameDepth};
}

bool HasChoice(const Board& board) {
    return board.m_legalMoves[board.m_moveNumber].size() >= 2;
}

// Every position with a choice of 300 random games, shallow midgame depths
// and the endgame searches to the end from 12 empty squares on.
TEST(SearchAgreement, ThousandsOfPositionsFromRandomGames) {
    Engine search(std::size_t{8} << 20);
    const std::vector<std::string> positions = search_test::RandomGamePositions(1001, 300);
    int compared = 0;
    for (std::size_t i = 0; i < positions.size(); ++i) {
        const Board board = FromText(positions[i]);
        if (!HasChoice(board)) {
            continue;
        }
        const int empties = board.m_discCounts[1];
        Stage stage{LeafRule::kMiddle, 1 + static_cast<int>(i % 4)};
        if (empties <= 12) {
            stage = {i % 2 ? LeafRule::kWinLossDraw : LeafRule::kDiscDifference, 60};
        }
        ExpectSameRoot(positions[i], stage, search, i % 3 ? White : Black);
        ++compared;
    }
    EXPECT_GT(compared, 10000);
}

// The driver's own settings: depth 8 late in the midgame (where the plain
// search is quick enough), and the endgame stages just after each boundary.
TEST(SearchAgreement, RealSettingsOnASample) {
    Engine search;
    for (int moveNumber : {40, 42, 43, 44, 49, 50}) {
        int found = 0;
        for (const std::string& text :
             search_test::PositionsWithEmpties(2000 + moveNumber, 60 - moveNumber, 40)) {
            const Board board = FromText(text);
            if (!HasChoice(board) || found == 5) {
                continue;
            }
            ++found;
            ExpectSameRoot(text, StageFor(board, 8), search);
        }
    }
}

struct SuitePosition {
    std::string id;
    std::string position;
    std::vector<std::string> bestMoves;
    int score;
};

std::vector<SuitePosition> ReadSuite() {
    std::ifstream in(LARKSTONEFOLD_FFO_SUITE);
    EXPECT_TRUE(in) << LARKSTONEFOLD_FFO_SUITE;
    std::vector<SuitePosition> suite;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        std::istringstream fields(line);
        SuitePosition entry;
        std::string side;
        std::string moves;
        fields >> entry.id >> entry.position >> side >> moves >> entry.score;
        entry.position += " " + side;
        std::istringstream split(moves);
        for (std::string move; std::getline(split, move, ',');) {
            entry.bestMoves.push_back(move);
        }
        suite.push_back(entry);
    }
    return suite;
}

// FFO 40 to 44: the published score and one of the published best moves (the
// list names every best move).
TEST(Solve, PublishedEndgameSuite40To44) {
    Engine search;
    int solved = 0;
    for (const SuitePosition& entry : ReadSuite()) {
        if (entry.id > "ffo44") {
            continue;
        }
        Board board = FromText(entry.position);
        const fast::SolveResult result = search.Solve(board);
        bool published = false;
        for (const std::string& text : entry.bestMoves) {
            Move move{};
            ASSERT_TRUE(ParseMove(text, move)) << text;
            published = published || move == result.move;
        }
        EXPECT_EQ(result.score, entry.score) << entry.id;
        EXPECT_TRUE(published) << entry.id << " chose " << MoveToText(result.move);
        ++solved;
    }
    EXPECT_EQ(solved, 5);
}

}  // namespace
