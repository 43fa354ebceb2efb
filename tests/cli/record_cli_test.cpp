// The record and write commands of larkstonefold-cli.
#include <sstream>

#include "cli/commands.h"
#include "cli_test_support.h"
#include "record/document.h"
#include "record_test_support.h"

namespace {

using namespace cli_test;
using namespace record_test;

const std::string kStart = "---------------------------OX------XO--------------------------- X";

TEST(RecordCommandsTest, WriteMakesWhatTheGameSavesAndRecordReadsItBack) {
    ScratchFolder folder;
    const std::string path = folder.File("example.dat");
    const CommandRun writeRun = RunCommand(RunWrite, {path, "D3"});
    ASSERT_EQ(writeRun.status, 0) << writeRun.err;
    EXPECT_EQ(writeRun.err, "");
    EXPECT_EQ(ReadBytes(path), RecordBytes(-1, 1, {0, 1, 4, 3}));

    const CommandRun record = RunCommand(RunRecord, {path});
    ASSERT_EQ(record.status, 0) << record.err;
    EXPECT_EQ(record.out,
              "first: PLAYER\n"
              "moves: 1\n"
              "transcript: d3\n"
              "position: -------------------X-------XX------XO--------------------------- O\n"
              "discs: black 4 white 1\n");
}

// Entries that the replay skips are named on stderr; the rest is printed.
TEST(RecordCommandsTest, RecordSaysWhichEntriesItSkipped) {
    ScratchFolder folder;
    const std::string path = folder.File("damaged.dat");
    // d3, then column 9, then d3 again (taken), then c5.
    WriteBytes(path, RecordBytes(-1, 4, {0, 1, 4, 3, 1, -1, 9, 3, 2, -1, 4, 3, 3, -1, 3, 5}));
    const CommandRun record = RunCommand(RunRecord, {path});
    EXPECT_EQ(record.status, 0);
    EXPECT_EQ(record.err, "larkstonefold-cli record: " + path +
                              ": entry 2 skipped: column 9, row 3 is off the board\n"
                              "larkstonefold-cli record: " +
                              path + ": entry 3 skipped: d3 is not a legal move there\n");
    EXPECT_NE(record.out.find("moves: 4\ntranscript: d3c5\n"), std::string::npos) << record.out;

    // What record prints, write takes back: the stones that were played.
    const std::string again = folder.File("again.dat");
    const CommandRun write = RunCommand(RunWrite, {again, "d3c5"});
    EXPECT_EQ(write.status, 0) << write.err;
}

TEST(RecordCommandsTest, WrittenGamesMatchTheDocumentByteForByte) {
    ScratchFolder folder;
    for (unsigned seed : {2u, 5u, 8u}) {
        SCOPED_TRACE(seed);
        const int firstPlayer = seed % 2 == 0 ? 1 : -1;
        CLarkstonefoldDoc game;
        const Board finalBoard = PlayRecordedGame(seed, firstPlayer, game);
        std::string transcript;
        for (int i = 0; i < game.m_moveCount; ++i) {
            transcript += MoveToText({game.m_moveX[i], game.m_moveY[i]});
        }
        const std::string byGame = folder.File("game.dat");
        const std::string byCommand = folder.File("command.dat");
        ASSERT_TRUE(game.OnSaveDocument(byGame));
        Arguments args{byCommand, transcript};
        if (firstPlayer == 1) {
            args.insert(args.begin() + 1, "--computer-first");
        }
        ASSERT_EQ(RunCommand(RunWrite, args).status, 0);
        EXPECT_EQ(ReadBytes(byCommand), ReadBytes(byGame));

        const CommandRun record = RunCommand(RunRecord, {byCommand});
        ASSERT_EQ(record.status, 0);
        std::ostringstream expected;
        expected << "first: " << (firstPlayer == 1 ? "COMPUTER" : "PLAYER") << "\n"
                 << "moves: " << game.m_moveCount << "\n"
                 << "transcript: " << transcript << "\n"
                 << "position: " << finalBoard.ToText() << "\n"
                 << "discs: black " << finalBoard.m_discCounts[2] << " white "
                 << finalBoard.m_discCounts[0] << "\n";
        EXPECT_EQ(record.out, expected.str());
    }
}

TEST(RecordCommandsTest, EmptyGamesAndEmptyFiles) {
    ScratchFolder folder;
    const std::string path = folder.File("empty.dat");
    // The first player is written with the first move, so an empty game keeps
    // -1 whoever was to start.
    ASSERT_EQ(RunCommand(RunWrite, {path, "--computer-first", ""}).status, 0);
    EXPECT_EQ(ReadBytes(path), RecordBytes(-1, 0, {}));

    WriteBytes(path, {});
    const CommandRun record = RunCommand(RunRecord, {path});
    EXPECT_EQ(record.status, 0);
    EXPECT_EQ(record.out, "first: PLAYER\nmoves: 0\ntranscript: \nposition: " + kStart +
                              "\ndiscs: black 2 white 2\n");
}

TEST(RecordCommandsTest, RecordShowsOddValuesAndSkipsIllegalSquaresInTheReplay) {
    ScratchFolder folder;
    const std::string path = folder.File("odd.dat");
    WriteBytes(path, RecordBytes(5, 3, {0, 1, 6, 5, 1, -1, 1, 1, 2, 1, 9, 0}));
    const CommandRun record = RunCommand(RunRecord, {path});
    ASSERT_EQ(record.status, 0);
    EXPECT_EQ(record.out,
              "first: 5\n"
              "moves: 3\n"
              "transcript: f5\n"
              "position: ---------------------------OX------XXX-------------------------- O\n"
              "discs: black 4 white 1\n");
}

TEST(RecordCommandsTest, RecordRefusesWhatIsNotARecord) {
    ScratchFolder folder;
    std::filesystem::create_directory(folder.File("folder.dat"));
    const std::vector<std::pair<std::string, Bytes>> files = {
        {"foreign.dat", Bytes{3, 'a', 'b', 'c', 0, 0, 0, 0, 0, 0, 0, 0}},
        {"short.dat", RecordBytes(-1, 2, {0, 1, 4, 3})},
        {"count.dat", RecordBytes(-1, 61, {})},
        {"negative.dat", RecordBytes(-1, -1, {})},
    };
    for (const auto& [name, bytes] : files) {
        WriteBytes(folder.File(name), bytes);
    }
    const std::pair<std::string, std::string> cases[] = {
        {"foreign.dat", "not a Larkstonefold record"},
        {"short.dat", "damaged record: the file ends before the record does"},
        {"count.dat", "damaged record: its move count is outside 0..60"},
        {"negative.dat", "damaged record: its move count is outside 0..60"},
        {"missing.dat", "cannot read it: No such file or directory"},
        {"folder.dat", "cannot read it: Is a directory"},
    };
    for (const auto& [name, reason] : cases) {
        SCOPED_TRACE(name);
        const CommandRun run = RunCommand(RunRecord, {folder.File(name)});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(
            run.err.rfind("larkstonefold-cli record: " + folder.File(name) + ": " + reason, 0), 0u)
            << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << "one line";
    }
}

TEST(RecordCommandsTest, WriteRefusesBadMovesAndWritesNothing) {
    ScratchFolder folder;
    const std::string path = folder.File("game.dat");
    const std::string kept = folder.File("kept.dat");
    WriteBytes(kept, {7});
    // The shortest game: black wipes white out with its fifth stone.
    const std::string wipeout = "f5d6c5f4e3f6g5e6e7";
    const std::pair<std::string, std::string> cases[] = {
        {"f5d6c", "move 3 'c' (characters 5-5) is not a square a1..h8"},
        {"f5i6", "move 2 'i6' (characters 3-4) is not a square a1..h8"},
        {"f5d0", "move 2 'd0' (characters 3-4) is not a square a1..h8"},
        {"f5f5", "move 2 'f5' (characters 3-4) is not legal in position "},
        {"a1", "move 1 'a1' (characters 1-2) is not legal in position " + kStart},
        // Blanks are passed over: the move is named where it stands.
        {"f5 d 0", "move 2 'd0' (characters 4-6) is not a square a1..h8"},
        {wipeout + "a1", "move 10 'a1' (characters 19-20) is not legal in position "},
        // A move is two whole characters, counted as characters, not bytes.
        {"f5d6あい", "move 3 'あい' (characters 5-6) is not a square a1..h8"},
        {"ｆ5 d6", "move 1 'ｆ5' (characters 1-2) is not a square a1..h8"},
        {"f5d6c3x", "move 4 'x' (characters 7-7) is not a square a1..h8"},
        {"f5\xE3\x81", "move 2 '\xE3\x81' (characters 3-4) is not a square a1..h8"},
    };
    for (const auto& [transcript, reason] : cases) {
        SCOPED_TRACE(transcript);
        for (const std::string& target : {path, kept}) {
            const CommandRun run = RunCommand(RunWrite, {target, transcript});
            EXPECT_EQ(run.status, 1);
            EXPECT_EQ(run.err.rfind("larkstonefold-cli write: " + target + ": " + reason, 0), 0u)
                << run.err;
            EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << "one line";
        }
        EXPECT_FALSE(std::filesystem::exists(path));
        EXPECT_EQ(ReadBytes(kept), Bytes{7});
    }
    ASSERT_EQ(RunCommand(RunWrite, {path, wipeout}).status, 0) << "the game itself is legal";
    const CommandRun record = RunCommand(RunRecord, {path});
    EXPECT_NE(record.out.find("discs: black 13 white 0\n"), std::string::npos) << record.out;
}

TEST(RecordCommandsTest, WrongArgumentsAreUsageErrors) {
    ScratchFolder folder;
    const std::string path = folder.File("x.dat");
    const std::pair<int (*)(const Arguments&, std::istream&, std::ostream&, std::ostream&),
                    Arguments>
        cases[] = {
            {RunRecord, {}},
            {RunRecord, {path, path}},
            {RunWrite, {}},
            {RunWrite, {path}},
            {RunWrite, {path, "f5", "d6"}},
            {RunWrite, {path, "--black-first", "f5"}},
        };
    for (const auto& [command, args] : cases) {
        const CommandRun run = RunCommand(command, args);
        EXPECT_EQ(run.status, kUsageError);
        EXPECT_NE(run.err.find("usage: larkstonefold-cli "), std::string::npos) << run.err;
    }
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(RecordCommandsTest, WriteReportsAFileItCannotWrite) {
    ScratchFolder folder;
    const std::string path = folder.File("missing/game.dat");
    const CommandRun run = RunCommand(RunWrite, {path, "f5"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "larkstonefold-cli write: " + path +
                           ": cannot write it: No such file or directory\n");
}

}  // namespace
