// The analyze command of larkstonefold-cli: a recorded game reviewed stone
// by stone, its exact part checked against the solve command.
#include <map>
#include <sstream>

#include "cli/commands.h"
#include "cli_test_support.h"
#include "engine/fast/engine.h"
#include "record/document.h"
#include "record/game_review.h"
#include "record/record_replay.h"
#include "record_test_support.h"

namespace {

using namespace cli_test;
using namespace record_test;

// solve's move and score for a position.
std::pair<std::string, int> Solve(const Board& board) {
    const CommandRun run = RunCommand(RunSolve, {}, board.ToText() + "\n");
    EXPECT_EQ(run.status, 0) << run.err;
    const auto rows = Rows(run.out);
    EXPECT_EQ(rows.size(), 1u);
    return {rows[0][0], std::stoi(rows[0][1])};
}

// The first random game of 60 stones from seed on with a pass among its last
// twelve, so that the review has to find the mover after a pass.
void PlayGameWithALatePass(unsigned seed, CLarkstonefoldDoc& game) {
    for (;; ++seed) {
        game.DeleteContents();
        PlayRecordedGame(seed, -1, game);
        if (game.m_moveCount < 60) {
            continue;
        }
        for (int i = 49; i < 60; ++i) {
            if (game.m_moveColor[i] == game.m_moveColor[i - 1]) {
                return;
            }
        }
    }
}

// The last twelve stones are solved whatever the budget: each line's values
// and loss are those solve gives for the positions before and after the
// stone, and its best move reaches solve's score; the totals add up the lines.
// The review window's functions give the same lines.
TEST(AnalyzeCommandTest, SolvedStonesLoseWhatSolveSays) {
    ScratchFolder folder;
    const std::string path = folder.File("game.dat");
    CLarkstonefoldDoc game;
    PlayGameWithALatePass(1, game);
    ASSERT_TRUE(game.OnSaveDocument(path));

    const CommandRun run = RunCommand(RunAnalyze, {path, "--budget", "0"});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto rows = Rows(run.out);
    ASSERT_EQ(rows.size(), 62u);

    Board board;
    board.m_computerColor = game.m_firstPlayer;
    std::map<std::string, int> totals;
    const std::vector<ReviewPosition> positions = ReviewPositions(game);
    fast::Engine engine(std::size_t{1} << 20);
    for (int i = 0; i < 60; ++i) {
        SCOPED_TRACE(i + 1);
        const auto& row = rows[i];
        ASSERT_EQ(row.size(), 8u);
        ASSERT_TRUE(ApplyRecordEntry(board, game, i));
        Board before = board;
        before.TakeBack();
        EXPECT_EQ(row[0], std::to_string(i + 1));
        EXPECT_EQ(row[1], before.m_sideToMove == 1 ? "black" : "white");
        EXPECT_EQ(row[2], MoveToText({game.m_moveX[i], game.m_moveY[i]}));
        EXPECT_EQ(std::stoi(row[6]), std::stoi(row[5]) - std::stoi(row[4]));
        EXPECT_GE(std::stoi(row[6]), 0);
        totals[row[1]] += std::stoi(row[6]);
        if (i < 48) {
            EXPECT_EQ(row[7], "estimate");
            continue;
        }
        EXPECT_EQ(row[7], "exact");
        const auto [bestMove, bestScore] = Solve(before);
        const auto [reply, scoreAfter] = Solve(board);
        // Where several moves reach the best score, any of them will do.
        Move best{0, 0};
        ASSERT_TRUE(ParseMove(row[3], best)) << row[3];
        Board afterBest = before;
        afterBest.PlayMove(best);
        EXPECT_EQ(-Solve(afterBest).second, bestScore)
            << row[3] << " where solve says " << bestMove;
        EXPECT_EQ(std::stoi(row[4]), -scoreAfter);
        EXPECT_EQ(std::stoi(row[5]), bestScore);
        // The review window's values are the tool's.
        const ReviewedStone stone = ReviewStone(engine, positions[static_cast<std::size_t>(i)],
                                                std::chrono::milliseconds(0));
        EXPECT_EQ((std::vector<std::string>{
                      MoveToText(stone.best), std::to_string(stone.playedValue),
                      std::to_string(stone.bestValue), std::to_string(stone.Loss()), "exact"}),
                  (std::vector<std::string>(row.begin() + 3, row.end())));
    }
    EXPECT_EQ(rows[60][0], "black:");
    EXPECT_EQ(std::stoi(rows[60][1]), totals["black"]);
    EXPECT_EQ(rows[61][0], "white:");
    EXPECT_EQ(std::stoi(rows[61][1]), totals["white"]);
}

TEST(AnalyzeCommandTest, AnEmptyRecordHasNothingToLose) {
    ScratchFolder folder;
    const std::string path = folder.File("empty.dat");
    WriteBytes(path, RecordBytes(-1, 0, {}));
    const CommandRun run = RunCommand(RunAnalyze, {path});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "black:\t0\t-\t-\t-\nwhite:\t0\t-\t-\t-\n");
}

TEST(AnalyzeCommandTest, RefusesWrongArgumentsAndDamagedRecords) {
    ScratchFolder folder;
    const std::string good = folder.File("good.dat");
    WriteBytes(good, RecordBytes(-1, 1, {0, 1, 4, 3}));
    const struct {
        Arguments args;
        int status;
        const char* says;
    } arguments[] = {
        {{}, kUsageError, "usage"},
        {{good, good}, kUsageError, "usage"},
        {{good, "--budget"}, kUsageError, "usage"},
        {{good, "--budget", "soon"}, kUsageError, "usage"},
        {{folder.File("missing.dat")}, 1, "cannot read it"},
        {{folder.Path().string()}, 1, "cannot read it"},
    };
    for (const auto& c : arguments) {
        const CommandRun run = RunCommand(RunAnalyze, c.args);
        EXPECT_EQ(run.status, c.status) << run.err;
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    }

    Bytes truncated = RecordBytes(-1, 2, {0, 1, 4, 3});
    Bytes wrongHeader = RecordBytes(-1, 1, {0, 1, 4, 3});
    wrongHeader[3] = 'X';
    const struct {
        Bytes bytes;
        const char* says;
    } records[] = {
        {wrongHeader, "not a Larkstonefold record"},
        {truncated, "the file ends before the record does"},
        {RecordBytes(-1, 61, {}), "outside 0..60"},
        {RecordBytes(-1, 2, {0, 1, 4, 3, 1, -1, 4, 3}), "entry 2: d3 is not a legal move there"},
        {RecordBytes(-1, 1, {0, 1, 9, 3}), "entry 1: column 9, row 3 is off the board"},
    };
    for (const auto& c : records) {
        const std::string path = folder.File("damaged.dat");
        WriteBytes(path, c.bytes);
        const CommandRun run = RunCommand(RunAnalyze, {path});
        EXPECT_EQ(run.status, 1) << c.says;
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    }
}

}  // namespace
