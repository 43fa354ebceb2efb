#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli_test_support.h"
#include "engine_test_support.h"

namespace {

using engine_test::FromText;
using engine_test::kSquaresOfPass;
using engine_test::NegamaxRoot;

struct ThinkRun {
    int status;
    std::vector<std::vector<std::string>> rows;  // tab-separated fields
    std::string err;
};

ThinkRun Think(const std::string& input, const Arguments& args = {}) {
    const cli_test::CommandRun run = cli_test::RunCommand(RunThink, args, input);
    return {run.status, cli_test::Rows(run.out), run.err};
}

// Move 42 and 49 with a short game left, so the searches stay small.
const std::string k42 = "XX--X--XXX--OXXXX-X-XXXXX-XXX-X-XX-XXXXXXXXXX-XX-X-XXX-XXXX-OX-X X";
const std::string k43 = "XXOXXX--XX--XX-XXXX-XX-XXX--XXXXXOXXXXX-X-XXX-XX-XX-XXXX-X-XX-XX X";
const std::string k49 = "XXXXXXXXXXXXO-XXXXX-X-XXXXX-X-XXXXXXXX-XXXXXO-OXX-XXX-XX-XXXXXX- X";

TEST(ThinkCommand, AnswersEveryLine) {
    // A finished game: "none", as solve prints it.
    const std::string wipedOut = std::string(64, 'X') + " O";
    const ThinkRun run = Think(kSquaresOfPass + " X\n" + kSquaresOfPass + " O\r\n\n# a comment\n" +
                               k49 + "\n" + wipedOut + "\n");
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.rows.size(), 4u);
    for (const auto& row : run.rows) {
        ASSERT_EQ(row.size(), 4u);
        EXPECT_NE(row[3].find_first_of("0123456789"), std::string::npos);
    }
    EXPECT_EQ(run.rows[0][0], "pass");
    EXPECT_EQ(run.rows[0][1], "-");
    EXPECT_EQ(run.rows[0][2], "0");
    EXPECT_EQ(run.rows[1][0], "a4");
    EXPECT_EQ(run.rows[1][1], "-");
    EXPECT_EQ(run.rows[1][2], "0");

    Board board = FromText(k49, Black);
    const auto expected = NegamaxRoot(board, 60, PerfectEvaluator());
    EXPECT_EQ(run.rows[2][0], MoveToText(board.m_legalMoves[board.m_moveNumber][expected.index]));
    EXPECT_EQ(run.rows[2][1], std::to_string(expected.value));
    EXPECT_GT(std::stoull(run.rows[2][2]), 0u);
    EXPECT_EQ(run.rows[3][0], "none");
    EXPECT_EQ(run.rows[3][1], "-");
}

TEST(ThinkCommand, WinLossDrawFromMove43) {
    const ThinkRun run = Think(k43 + "\n");
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.rows.size(), 1u);
    Board board = FromText(k43, Black);
    const auto expected = NegamaxRoot(board, 60, WldEvaluator());
    EXPECT_EQ(run.rows[0][0], MoveToText(board.m_legalMoves[board.m_moveNumber][expected.index]));
    EXPECT_EQ(run.rows[0][1], std::to_string(expected.value));
}

// The wipe-out term follows the computer's colour, which defaults to the
// side to move.
TEST(ThinkCommand, ComputerColourField) {
    const ThinkRun run = Think(k42 + "\n" + k42 + " X\n" + k42 + " O\n");
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.rows.size(), 3u);
    for (int row = 0; row < 3; ++row) {
        Board board = FromText(k42, row == 2 ? White : Black);
        const auto expected = NegamaxRoot(board, 8, MiddleEvaluator());
        EXPECT_EQ(run.rows[row][0],
                  MoveToText(board.m_legalMoves[board.m_moveNumber][expected.index]));
        EXPECT_EQ(run.rows[row][1], std::to_string(expected.value)) << row;
    }
    EXPECT_NE(run.rows[1][1], run.rows[2][1]);
}

TEST(ThinkCommand, MalformedLineStopsWithItsNumber) {
    const std::string good = kSquaresOfPass + " O\n";
    const struct {
        std::string line;
        const char* mentions;
    } cases[] = {
        {kSquaresOfPass, "fields"},
        {kSquaresOfPass + " O X O", "fields"},
        {kSquaresOfPass + " Z", "side to move"},
        {kSquaresOfPass + " X Z", "colour"},
        {kSquaresOfPass.substr(1) + " X", "66 characters"},
        {"A" + kSquaresOfPass.substr(1) + " X", "square a1"},
    };
    for (const auto& c : cases) {
        const ThinkRun run = Think(good + "\n" + c.line + "\n" + good);
        EXPECT_EQ(run.status, kUsageError) << c.line;
        EXPECT_EQ(run.rows.size(), 1u) << "the line before is answered, the one after not";
        EXPECT_NE(run.err.find("line 3"), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(c.mentions), std::string::npos) << run.err;
    }
}

TEST(ThinkCommand, RefusesWrongArguments) {
    const Arguments cases[] = {
        {"8"},
        {"--level"},
        {"--level", "0"},
        {"--level", "7"},
        {"--level", "x"},
        {"--level", "-1"},
        {"--seed"},
        {"--seed", "4294967296"},
        {"--level", "4", "--depth", "3"},
    };
    for (const Arguments& args : cases) {
        const ThinkRun run = Think(kSquaresOfPass + " O\n", args);
        EXPECT_EQ(run.status, kUsageError) << args.front();
        EXPECT_TRUE(run.rows.empty());
        EXPECT_NE(run.err.find("usage"), std::string::npos);
    }
}

// The standard level is the default; every level answers every line with a
// legal move.
TEST(ThinkCommand, Levels) {
    const std::string input = k42 + "\n" + kSquaresOfPass + " O\n";
    const ThinkRun standard = Think(input);
    const ThinkRun level4 = Think(input, {"--level", "4"});
    ASSERT_EQ(level4.status, 0) << level4.err;
    ASSERT_EQ(level4.rows.size(), 2u);
    for (std::size_t row = 0; row < 2; ++row) {
        EXPECT_EQ(level4.rows[row][0], standard.rows[row][0]);
        EXPECT_EQ(level4.rows[row][1], standard.rows[row][1]);
    }
    const Board board = FromText(k42, Black);
    for (const char* level : {"1", "2", "3", "5", "6"}) {
        const ThinkRun run = Think(input, {"--seed", "9", "--level", level});
        ASSERT_EQ(run.status, 0) << run.err;
        ASSERT_EQ(run.rows.size(), 2u);
        Move move{};
        ASSERT_TRUE(ParseMove(run.rows[0][0], move)) << level;
        Board after = board;
        EXPECT_TRUE(after.PlayMove(move)) << level;
        EXPECT_EQ(run.rows[1][0], "a4");
    }
}

}  // namespace
