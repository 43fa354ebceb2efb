/*
 * Checks the game record from its in-memory arrays to its file bytes and on to a replayed board.
 * Moves are added to a document, serialized through an archive and compared with literal bytes or
 * read into a second document, whose entries are then applied to a board. Damaged or foreign input
 * is covered too, with message boxes captured by a recorder. Passes are never stored as entries:
 * the replay has to make them itself when the next stone belongs to the side that is not to move.
 */
#include "record/document.h"

#include <gtest/gtest.h>

#include "record/record_replay.h"
#include "record_test_support.h"

namespace {

using namespace record_test;

// A default archive stores into memory, so this gives the file content without touching the disk.
Bytes Stored(CLarkstonefoldDoc& document) {
    Archive archive;
    document.Serialize(archive);
    EXPECT_FALSE(archive.Failed());
    return archive.StoredBytes();
}

// Looks at the full arrays and not just up to the count, so values left behind by an earlier game
// are noticed. A failed ASSERT leaves this helper only; the calling test goes on.
void ExpectEmpty(const CLarkstonefoldDoc& document) {
    EXPECT_EQ(document.m_firstPlayer, -1);
    EXPECT_EQ(document.m_moveCount, 0);
    for (int i = 0; i < CLarkstonefoldDoc::kMaxEntries; ++i) {
        ASSERT_EQ(document.m_moveIndex[i], 0) << i;
        ASSERT_EQ(document.m_moveColor[i], 0) << i;
        ASSERT_EQ(document.m_moveX[i], 0) << i;
        ASSERT_EQ(document.m_moveY[i], 0) << i;
    }
}

TEST(RecordDocumentTest, StartsEmptyAndResetsToEmpty) {
    CLarkstonefoldDoc document;
    ExpectEmpty(document);
    EXPECT_EQ(document.GetTitle(), "棋譜");
    EXPECT_EQ(document.GetPathName(), "");
    EXPECT_FALSE(document.IsModified());

    // The arguments are first player, move index, colour, x and y. First player 1 differs from the
    // empty value -1, so the reset has to restore that field as well.
    document.AddMove(1, 0, 1, 4, 3);
    document.DeleteContents();
    ExpectEmpty(document);

    // Filled again because DeleteContents has just emptied the document, which would leave
    // OnNewDocument nothing to clear.
    document.AddMove(1, 0, 1, 4, 3);
    EXPECT_TRUE(document.OnNewDocument());
    ExpectEmpty(document);
    EXPECT_EQ(document.GetTitle(), "棋譜");
    EXPECT_FALSE(document.IsModified());
}

TEST(RecordDocumentTest, AddMoveAppendsUpToSixtyEntriesAndRefusesMore) {
    CLarkstonefoldDoc document;
    for (int i = 0; i < 60; ++i) {
        // The squares simply run along the rows, x and y from 1 to 8, and are no legal game:
        // AddMove stores what it is given. The last entry, i = 59, lands on x 4, y 8.
        document.AddMove(i % 2 == 0 ? -1 : 1, i, i % 2 == 0 ? 1 : -1, i % 8 + 1, i / 8 + 1);
        ASSERT_EQ(document.m_moveCount, i + 1);
        EXPECT_EQ(document.m_firstPlayer, i % 2 == 0 ? -1 : 1) << "rewritten with every move";
    }
    EXPECT_EQ(document.m_moveIndex[59], 59);
    EXPECT_EQ(document.m_moveColor[59], -1);
    EXPECT_EQ(document.m_moveX[59], 59 % 8 + 1);
    EXPECT_EQ(document.m_moveY[59], 59 / 8 + 1);
    EXPECT_FALSE(document.IsModified());

    // The last accepted move set the first player to 1, so passing -1 here would show if the
    // refused call still wrote that field.
    document.AddMove(-1, 60, 1, 1, 1);
    EXPECT_EQ(document.m_moveCount, 60);
    EXPECT_EQ(document.m_firstPlayer, 1) << "a refused move changes nothing";
    // 33 bytes without entries plus 60 entries of 16 bytes make 993.
    EXPECT_EQ(Stored(document).size(), 993u);
}

TEST(RecordDocumentTest, WritesTheFileByteForByte) {
    CLarkstonefoldDoc document;
    EXPECT_EQ(Stored(document), RecordBytes(-1, 0, {}));
    // One length byte, 24 header characters, and 4 bytes each for first player and count.
    EXPECT_EQ(Stored(document).size(), 33u);

    // The example game: the player moved first and black played d3.
    document.AddMove(-1, 0, 1, 4, 3);
    // After the header come first player -1 and count 1, then the entry as four integers: index 0,
    // colour 1, x 4, y 3.
    const Bytes example = {24,   '#',  '#',  ' ',  'L', 'a', 'r',  'k', 's', 't', 'o', 'n',  'e',
                           'f',  'o',  'l',  'd',  ' ', 'd', 'a',  't', 'a', ' ', '#', '#',  0xFF,
                           0xFF, 0xFF, 0xFF, 0x01, 0,   0,   0,    0,   0,   0,   0,   0x01, 0,
                           0,    0,    0x04, 0,    0,   0,   0x03, 0,   0,   0};
    EXPECT_EQ(Stored(document), example);

    // A count set by hand beyond the arrays is written as what the arrays hold.
    document.m_moveCount = 75;
    EXPECT_EQ(Stored(document).size(), 993u);
    // A negative count is written as 0 with no entries, while the first player is still stored.
    document.m_moveCount = -3;
    EXPECT_EQ(Stored(document), RecordBytes(-1, 0, {}));
}

// What Serialize makes of bytes: the result, the messages, the archive.
struct ReadCase {
    const char* name;
    Bytes bytes;
    // Says whether the archive itself ends in error. A wrong header does not count as that: it is
    // reported by a message instead.
    bool failed;
    std::vector<std::string> messages;
    int count;  // entries read when the archive did not fail
};

// Refusal takes two forms. A foreign header shows one warning and leaves the archive without
// error; input that ends early, or a count outside 0 to 60, fails the archive without a message.
TEST(RecordDocumentTest, ReadsOrRefusesEveryKindOfFile) {
    const std::string wrong = "ファイル形式が違います。    ";
    const Bytes example = RecordBytes(-1, 1, {0, 1, 4, 3});
    // Takes the bytes by value, so the shared example stays unchanged for the other cases.
    auto with = [](Bytes bytes, std::initializer_list<unsigned char> extra) {
        bytes.insert(bytes.end(), extra);
        return bytes;
    };
    // The length is given apart from the text, and a valid first player and count of 0 follow, so
    // the header alone decides the outcome. With length 27 the text is the 24 expected characters,
    // a zero byte and "ab"; it is accepted, so what follows the zero byte does not matter.
    auto header = [](unsigned char length, const std::string& text) {
        Bytes bytes(text.begin(), text.end());
        bytes.insert(bytes.begin(), length);
        AppendInt32(bytes, -1);
        AppendInt32(bytes, 0);
        return bytes;
    };
    const ReadCase cases[] = {
        {"the example", example, false, {}, 1},
        {"bytes after the last entry are ignored", with(example, {9, 9, 9}), false, {}, 1},
        {"header ending in a zero byte and more text",
         header(27, kHeaderText + '\0' + "ab"),
         false,
         {},
         0},
        {"header length byte 23", header(23, kHeaderText.substr(0, 23)), false, {wrong}, 0},
        {"header length byte 25", header(25, kHeaderText + " "), false, {wrong}, 0},
        {"header in other case", header(24, "## LARKSTONEFOLD DATA ##"), false, {wrong}, 0},
        {"header with a blank less", header(24, "##  Larkstonefold data#"), false, {wrong}, 0},
        {"header of another program", header(5, "hello"), false, {wrong}, 0},
        {"shorter than the announced header", Bytes{24, '#', '#', ' '}, true, {}, 0},
        {"ends inside the counts",
         with(HeaderBytes(), {0xFF, 0xFF, 0xFF, 0xFF, 1, 0}),
         true,
         {},
         0},
        {"ends inside an entry", RecordBytes(-1, 2, {0, 1, 4, 3, 1, -1, 3}), true, {}, 0},
        {"count 61", RecordBytes(-1, 61, {}), true, {}, 0},
        {"count -1", RecordBytes(-1, -1, {}), true, {}, 0},
        {"count 2^31-1", RecordBytes(1, 0x7FFFFFFF, {0, 1, 4, 3}), true, {}, 0},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Set up before Serialize and new for each case, so the texts compared below belong to
        // this case alone.
        MessageRecorder recorder;
        CLarkstonefoldDoc document;
        Archive archive(c.bytes);
        document.Serialize(archive);
        EXPECT_EQ(archive.Failed(), c.failed);
        EXPECT_EQ(recorder.Texts(), c.messages);
        for (const RecordedMessage& message : recorder.Messages()) {
            EXPECT_EQ(message.icon, MessageIcon::Warning);
            EXPECT_EQ(message.buttons, MessageButtons::Ok);
        }
        // After a failure the document's content is left unchecked; callers must not rely on it.
        if (!c.failed) {
            EXPECT_EQ(document.m_moveCount, c.count);
        }
    }
}

TEST(RecordDocumentTest, ReadsValuesAsTheyAre) {
    // Out-of-range colours and squares are not the reader's business.
    const Bytes bytes = RecordBytes(7, 2, {5, 3, 0, 9, -8, -1, 100, -100});
    CLarkstonefoldDoc document;
    Archive archive(bytes);
    EXPECT_EQ(document.ReadRecord(archive), RecordReadResult::Read);
    EXPECT_EQ(document.m_firstPlayer, 7);
    EXPECT_EQ(document.m_moveCount, 2);
    EXPECT_EQ((std::array{document.m_moveIndex[0], document.m_moveColor[0], document.m_moveX[0],
                          document.m_moveY[0], document.m_moveIndex[1], document.m_moveColor[1],
                          document.m_moveX[1], document.m_moveY[1]}),
              (std::array{5, 3, 0, 9, -8, -1, 100, -100}));
}

TEST(RecordDocumentTest, RecordedGamesSurviveWritingAndReadingAndReplayToTheEnd) {
    // These flags guard the test itself: without a pass and a full board among the seeds, the
    // round trip would skip the two cases that matter most.
    bool sawPass = false;
    bool sawFullBoard = false;
    for (unsigned seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        const int firstPlayer = seed % 2 == 0 ? 1 : -1;
        CLarkstonefoldDoc written;
        const Board finalBoard = PlayRecordedGame(seed, firstPlayer, written);
        sawPass = sawPass || HasPass(written);
        sawFullBoard = sawFullBoard || written.m_moveCount == 60;

        const Bytes bytes = Stored(written);
        // The size depends on the stones alone; a pass adds no bytes.
        ASSERT_EQ(bytes.size(), 33u + 16u * static_cast<unsigned>(written.m_moveCount));
        CLarkstonefoldDoc read;
        Archive archive(bytes);
        read.Serialize(archive);
        ASSERT_FALSE(archive.Failed());
        EXPECT_EQ(read.m_firstPlayer, firstPlayer);
        EXPECT_EQ(read.m_moveCount, written.m_moveCount);
        EXPECT_EQ(read.m_moveIndex, written.m_moveIndex);
        EXPECT_EQ(read.m_moveColor, written.m_moveColor);
        EXPECT_EQ(read.m_moveX, written.m_moveX);
        EXPECT_EQ(read.m_moveY, written.m_moveY);
        EXPECT_EQ(read.m_moveColor[0], 1) << "black moves first";
        for (int i = 0; i < read.m_moveCount; ++i) {
            ASSERT_EQ(read.m_moveIndex[i], i) << "passes take no index";
        }

        Board replayed;
        ReplayRecord(replayed, read);
        EXPECT_EQ(replayed.ToText(), finalBoard.ToText());
        EXPECT_EQ(replayed.m_computerColor, firstPlayer);
        // The move number counts stones, so it equals the entry count even in games with passes.
        EXPECT_EQ(replayed.m_moveNumber, read.m_moveCount);
    }
    EXPECT_TRUE(sawPass) << "no game with a pass among the seeds";
    EXPECT_TRUE(sawFullBoard) << "no game of 60 stones among the seeds";
}

TEST(RecordReplayTest, AppliesEntriesAsNextDoesAndSkipsWhatIsNotLegal) {
    CLarkstonefoldDoc document;
    // f5 (black), then an occupied square, a square off the board, a square
    // with nothing to flip, then d6 which is white's legal answer to f5.
    document.AddMove(-1, 0, 1, 6, 5);
    document.AddMove(-1, 1, -1, 4, 4);
    document.AddMove(-1, 1, -1, 0, 9);
    document.AddMove(-1, 1, -1, 1, 1);
    document.AddMove(-1, 1, -1, 4, 6);

    Board board;
    board.Reset();
    // The three refused entries must leave the turn with white, otherwise d6 would not be legal as
    // the fifth entry.
    const bool placed[] = {true, false, false, false, true};
    for (int i = 0; i < document.m_moveCount; ++i) {
        EXPECT_EQ(ApplyRecordEntry(board, document, i), placed[i]) << i;
    }
    // Five entries but two stones: a skipped entry neither counts as a move nor changes the side
    // to move.
    EXPECT_EQ(board.m_moveNumber, 2);
    EXPECT_EQ(board.m_sideToMove, Black);

    const std::string before = board.ToText();
    // Five entries have the indexes 0 to 4, so 5 is the first one out of range.
    EXPECT_FALSE(ApplyRecordEntry(board, document, 5)) << "beyond the count";
    EXPECT_FALSE(ApplyRecordEntry(board, document, -1));
    EXPECT_EQ(board.ToText(), before);
}

TEST(RecordReplayTest, MakesTheUnrecordedPassBeforeAStone) {
    // Find a recorded game with a pass, then step to the entry after it.
    for (unsigned seed = 1; seed <= 200; ++seed) {
        CLarkstonefoldDoc document;
        PlayRecordedGame(seed, -1, document);
        // 0 means not found, which is unambiguous because the search starts at entry 1. Two
        // entries in a row with the same colour reveal a pass between them.
        int after = 0;
        for (int i = 1; i < document.m_moveCount && after == 0; ++i) {
            if (document.m_moveColor[i] == document.m_moveColor[i - 1]) {
                after = i;
            }
        }
        if (after == 0) {
            continue;
        }
        Board board;
        board.Reset();
        for (int i = 0; i < after; ++i) {
            ASSERT_TRUE(ApplyRecordEntry(board, document, i));
        }
        // The pass is not made when the stone before it is placed, so the board still waits for
        // the side that cannot move.
        EXPECT_EQ(board.m_sideToMove, -document.m_moveColor[after]) << "the passing side";
        const std::size_t halfMoves = board.m_history.size();
        ASSERT_TRUE(ApplyRecordEntry(board, document, after));
        // The history grows by two while the move number goes up by one, since only the stone is
        // numbered.
        EXPECT_EQ(board.m_history.size(), halfMoves + 2) << "a pass and a stone";
        EXPECT_EQ(board.m_moveNumber, after + 1);
        // One game with a pass is enough; the failure below is reached only when none of the 200
        // seeds gives one.
        return;
    }
    FAIL() << "no game with a pass among the seeds";
}

}  // namespace
