// Record mode on a fake window: a record taken up after it was opened, NEXT
// and BACK through it (a pass included), the record-mode command, and what
// an empty record or a running game leaves alone.
#include "record/replay_controller.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "fake_window.h"
#include "flow/shared_state.h"
#include "record/document.h"
#include "record/record_replay.h"

namespace {

// A whole game found by random play in which white passes before black's
// last stone, h8.
const std::vector<std::string> kGameWithPass = {
    "c4", "c5", "d6", "c7", "b6", "a5", "f5", "e3", "d7", "e6", "b4", "b5", "d3", "c8", "f4",
    "e2", "f7", "e7", "b8", "b3", "a4", "d8", "f6", "g8", "f8", "g4", "b2", "e8", "e1", "g6",
    "h4", "h3", "h6", "f3", "b7", "a3", "g7", "c1", "h5", "h7", "f2", "c2", "b1", "f1", "c3",
    "a8", "d1", "a7", "g5", "c6", "a6", "g3", "a2", "d2", "g2", "h1", "g1", "a1", "h2", "h8"};
const int kEntries = static_cast<int>(kGameWithPass.size());

class ReplayControllerTest : public testing::Test {
  protected:
    ReplayControllerTest() {
        g_statusText.Set("");
        g_modeText.Set("");
    }

    // The record of kGameWithPass, as the game flow would have written it.
    void WriteGameWithPass(int firstPlayer) {
        m_document.DeleteContents();
        Board board;
        for (const std::string& text : kGameWithPass) {
            Move move{};
            ASSERT_TRUE(ParseMove(text, move));
            board.Pass();
            ASSERT_TRUE(board.PlayMove(move)) << text;
            m_document.AddMove(firstPlayer, board.m_moveNumber - 1, -board.m_sideToMove, move.x,
                               move.y);
        }
    }

    GameState m_game;
    CLarkstonefoldDoc m_document;
    FakeWindow m_window{m_game};
    ReplayController m_replay{m_game, m_document, m_window};
};

TEST_F(ReplayControllerTest, AnOpenedRecordIsTakenUpInRecordMode) {
    for (const int firstPlayer : {Black, White}) {
        SCOPED_TRACE(firstPlayer);
        WriteGameWithPass(firstPlayer);
        ASSERT_FALSE(HasFatalFailure());
        m_window.m_rows = {{0, Black, {4, 3}}};
        m_window.m_firstPlayerText = "typed";
        m_window.m_scrolledToTop = false;
        m_replay.TakeUpOpenedRecord();

        EXPECT_TRUE(m_game.m_recordMode);
        EXPECT_EQ(m_game.m_replayPos, 0);
        EXPECT_EQ(m_game.m_firstPlayer, firstPlayer);
        EXPECT_EQ(m_window.m_firstPlayerText, firstPlayer == Black ? "COMPUTER" : "PLAYER");
        ASSERT_EQ(m_window.MoveRowCount(), kEntries);
        EXPECT_EQ(m_window.m_rows[3], (MoveRow{3, White, {3, 7}}));
        EXPECT_TRUE(m_window.m_scrolledToTop);
        EXPECT_TRUE(m_window.m_replayButtons);
        EXPECT_EQ(g_statusText.Get(), " ");
        EXPECT_EQ(g_modeText.Get(), "棋譜モード");
        EXPECT_EQ(m_game.m_board.ToText(), Board().ToText());
        EXPECT_EQ(m_game.m_board.m_computerColor, firstPlayer);
        EXPECT_EQ(m_window.m_drawn.back(), Board().ToText());
        EXPECT_EQ(m_window.m_counts, (std::array<int, 3>{0, 2, 2}));
        EXPECT_TRUE(m_window.m_gameSetUp);
    }
}

TEST_F(ReplayControllerTest, NextAndBackStepThroughTheRecordPassIncluded) {
    WriteGameWithPass(White);
    ASSERT_FALSE(HasFatalFailure());
    m_replay.TakeUpOpenedRecord();

    // BACK at the start does nothing; from the first stone it leaves its row
    // selected.
    m_replay.OnBackClicked();
    EXPECT_EQ(m_game.m_replayPos, 0);
    EXPECT_EQ(m_window.m_sounds, 0);
    m_replay.OnNextClicked();
    EXPECT_EQ(m_window.m_selectedRow, 0);
    m_replay.OnBackClicked();
    EXPECT_EQ(m_game.m_board.ToText(), Board().ToText());
    EXPECT_EQ(m_window.m_selectedRow, 0);
    EXPECT_EQ(m_window.m_sounds, 2);

    Board expected;
    for (int i = 0; i < kEntries - 1; ++i) {
        m_replay.OnNextClicked();
        EXPECT_EQ(m_window.m_selectedRow, i);
        Move move{};
        ParseMove(kGameWithPass[i], move);
        expected.Pass();
        expected.PlayMove(move);
    }
    const std::string beforePass = m_game.m_board.ToText();
    EXPECT_EQ(beforePass, expected.ToText());
    // White has no move here: NEXT makes the pass and black's stone.
    EXPECT_EQ(beforePass.back(), 'O');
    m_replay.OnNextClicked();
    EXPECT_EQ(m_window.m_counts[0], 60);
    EXPECT_EQ(m_window.m_selectedRow, kEntries - 1);
    EXPECT_EQ(m_window.m_drawn.back(), m_game.m_board.ToText());

    // At the end NEXT only selects the last row again.
    const int sounds = m_window.m_sounds;
    m_window.m_selectedRow = -1;
    m_replay.OnNextClicked();
    EXPECT_EQ(m_window.m_selectedRow, kEntries - 1);
    EXPECT_EQ(m_game.m_replayPos, kEntries);
    EXPECT_EQ(m_window.m_sounds, sounds);

    // BACK takes back the stone and the pass in one press.
    m_replay.OnBackClicked();
    EXPECT_EQ(m_game.m_board.ToText(), beforePass);
    EXPECT_EQ(m_window.m_counts[0], 59);
    EXPECT_EQ(m_window.m_selectedRow, kEntries - 2);

    // The command again goes back to the start.
    m_replay.OnRecordMode();
    EXPECT_EQ(m_game.m_replayPos, 0);
    EXPECT_EQ(m_game.m_board.ToText(), Board().ToText());
}

// Entries NEXT skips: a square off the board, one that is not legal there, and
// two of one colour where nobody had to pass. Whatever NEXT did, BACK from
// position p shows exactly what NEXT showed at p - 1, and NEXT again after it.
TEST_F(ReplayControllerTest, BackShowsWhatNextShowedAcrossSkippedEntries) {
    m_document.DeleteContents();
    const struct {
        int color, x, y;
    } entries[] = {{Black, 6, 5}, {White, 9, 0}, {White, 4, 6}, {Black, 1, 1},
                   {Black, 3, 3}, {White, 3, 6}, {White, 6, 6}, {Black, 5, 6}};
    int index = 0;
    for (const auto& entry : entries) {
        m_document.AddMove(White, index++, entry.color, entry.x, entry.y);
    }
    const int count = m_document.m_moveCount;
    m_replay.TakeUpOpenedRecord();

    std::vector<std::string> shown{m_game.m_board.ToText()};
    for (int p = 1; p <= count; ++p) {
        m_replay.OnNextClicked();
        shown.push_back(m_game.m_board.ToText());
    }
    for (int p = count; p > 0; --p) {
        m_replay.OnBackClicked();
        ASSERT_EQ(m_game.m_replayPos, p - 1);
        EXPECT_EQ(m_game.m_board.ToText(), shown[p - 1]) << "BACK to " << p - 1;
        EXPECT_EQ(m_window.m_drawn.back(), shown[p - 1]);
        m_replay.OnNextClicked();
        EXPECT_EQ(m_game.m_board.ToText(), shown[p]) << "NEXT again to " << p;
        m_replay.OnBackClicked();
    }
}

// A chosen position (the review's click) is the one NEXT shows after as many
// presses, with its row selected, from anywhere and whether or not the window
// was in record mode; a running game is left alone.
TEST_F(ReplayControllerTest, GoToPositionShowsWhatNextShows) {
    WriteGameWithPass(Black);
    ASSERT_FALSE(HasFatalFailure());
    m_game.m_firstPlayer = Black;
    m_game.m_gameRunning = true;
    m_replay.GoToPosition(5);
    EXPECT_FALSE(m_game.m_recordMode);
    EXPECT_EQ(m_game.m_board.ToText(), Board().ToText());

    // After a game: the rows are there, record mode is not.
    m_game.m_gameRunning = false;
    for (int i = 0; i < kEntries; ++i) {
        m_window.AddMoveRow(m_document.m_moveIndex[i], m_document.m_moveColor[i],
                            {m_document.m_moveX[i], m_document.m_moveY[i]});
    }
    std::vector<std::string> shown{Board().ToText()};
    Board board;
    for (int i = 0; i < kEntries; ++i) {
        ApplyRecordEntry(board, m_document, i);
        shown.push_back(board.ToText());
    }
    for (const int stones : {37, 0, kEntries, kEntries - 1, 1, 99, -3}) {
        SCOPED_TRACE(stones);
        const int position = std::clamp(stones, 0, kEntries);
        m_window.m_selectedRow = -1;
        m_replay.GoToPosition(stones);
        EXPECT_TRUE(m_game.m_recordMode);
        EXPECT_TRUE(m_window.m_replayButtons);
        EXPECT_EQ(g_modeText.Get(), "棋譜モード");
        EXPECT_EQ(m_game.m_replayPos, position);
        EXPECT_EQ(m_game.m_board.ToText(), shown[position]);
        EXPECT_EQ(m_window.m_drawn.back(), shown[position]);
        EXPECT_EQ(m_window.m_counts[0], position);
        EXPECT_EQ(m_window.m_selectedRow, position - 1);
    }
    // NEXT and BACK go on from there.
    m_replay.GoToPosition(10);
    m_replay.OnNextClicked();
    EXPECT_EQ(m_game.m_board.ToText(), shown[11]);
    m_replay.OnBackClicked();
    m_replay.OnBackClicked();
    EXPECT_EQ(m_game.m_board.ToText(), shown[9]);
}

TEST_F(ReplayControllerTest, TheCommandNeedsRowsAndNoGame) {
    EXPECT_FALSE(m_replay.CanEnterRecordMode());
    // With no entry the command only enables BACK and NEXT.
    m_replay.OnRecordMode();
    EXPECT_TRUE(m_window.m_replayButtons);
    EXPECT_FALSE(m_game.m_recordMode);

    WriteGameWithPass(White);
    ASSERT_FALSE(HasFatalFailure());
    m_window.AddMoveRow(0, Black, {3, 4});
    EXPECT_TRUE(m_replay.CanEnterRecordMode());
    m_game.m_gameRunning = true;
    EXPECT_FALSE(m_replay.CanEnterRecordMode());
    m_replay.OnRecordMode();
    EXPECT_FALSE(m_game.m_recordMode);

    // During a game NEXT and BACK leave the Board alone.
    m_game.m_recordMode = true;
    m_replay.OnNextClicked();
    m_replay.OnBackClicked();
    EXPECT_EQ(m_game.m_board.ToText(), Board().ToText());
    EXPECT_EQ(m_window.m_sounds, 0);
}

TEST_F(ReplayControllerTest, AnEmptyRecordChangesNothing) {
    WriteGameWithPass(Black);
    ASSERT_FALSE(HasFatalFailure());
    m_replay.TakeUpOpenedRecord();
    m_replay.OnNextClicked();
    m_replay.OnNextClicked();
    const std::string board = m_game.m_board.ToText();
    const std::size_t drawn = m_window.m_drawn.size();

    m_document.DeleteContents();
    m_replay.TakeUpOpenedRecord();
    EXPECT_EQ(m_window.MoveRowCount(), kEntries);
    EXPECT_EQ(m_game.m_replayPos, 2);
    EXPECT_EQ(m_game.m_board.ToText(), board);
    EXPECT_EQ(m_window.m_drawn.size(), drawn);
    EXPECT_EQ(m_window.m_firstPlayerText, "COMPUTER");
}

}  // namespace
