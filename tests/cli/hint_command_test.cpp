// The hint command of larkstonefold-cli.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "cli/commands.h"
#include "cli_test_support.h"
#include "engine/fast/engine.h"
#include "engine_test_support.h"

namespace {

using engine_test::kSquaresOfPass;

using cli_test::CommandRun;

CommandRun Hint(const std::string& input, const Arguments& args = {}) {
    return cli_test::RunCommand(RunHint, args, input);
}

// Twelve empty squares: solved whatever the budget.
const std::string k52 = "OOOOOOO-XXXOXO-OXXXXOOXXX-XOXXOOXXOXXXOX-XXOXOXXXX-OXXXX--XO-X-- O";

TEST(HintCommand, OneLinePerMoveThenABlankLine) {
    const CommandRun run =
        Hint(kSquaresOfPass + " O\n" + kSquaresOfPass + " X\n\n" + k52 + "\n", {"--budget", "0"});
    ASSERT_EQ(run.status, 0) << run.err;

    std::string expected = "a4\t60\texact\n\n\n";
    Board board;
    std::string error;
    ASSERT_TRUE(board.SetUpFromText(k52, error)) << error;
    fast::Engine solver(1 << 20);
    for (Move m : std::vector<Move>(board.m_legalMoves[board.m_moveNumber])) {
        board.PlayMove(m);
        expected += MoveToText(m) + "\t" + std::to_string(-solver.Solve(board).score) + "\texact\n";
        board.TakeBack();
    }
    expected += "\n";
    EXPECT_EQ(run.out, expected);
}

TEST(HintCommand, RefusesWrongArgumentsAndLines) {
    for (const Arguments& args :
         {Arguments{"5"}, Arguments{"--budget"}, Arguments{"--budget", "x"},
          Arguments{"--budget", "-5"}, Arguments{"--threads", "0"}, Arguments{"--threads"}}) {
        const CommandRun run = Hint(kSquaresOfPass + " O\n", args);
        EXPECT_EQ(run.status, kUsageError);
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find("usage"), std::string::npos);
    }
    const CommandRun run =
        Hint(kSquaresOfPass + " O\n" + kSquaresOfPass + " Z\n" + kSquaresOfPass + " O\n");
    EXPECT_EQ(run.status, kUsageError);
    EXPECT_EQ(run.out, "a4\t60\texact\n\n");
    EXPECT_NE(run.err.find("line 2"), std::string::npos) << run.err;
}

}  // namespace
