// Record mode: replaying a finished game and a record opened from the command
// line with NEXT and BACK, a pass included.
#include <QComboBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTreeWidget>
#include <sstream>

#include "app/resource_ids.h"
#include "flow/shared_state.h"
#include "gameflow_test_support.h"

namespace {

TEST_F(GameFlowTest, RecordModeReplaysTheFinishedGame) {
    UseQuickComputer();
    NewGame("PLAYER");
    PlayToTheEnd();
    ASSERT_FALSE(HasFatalFailure());
    const std::string final = View().m_board.ToText();
    const QStringList finalCounts = Counts();
    const int entries = Document().m_moveCount;
    ASSERT_GT(entries, 0);

    Frame().OnCommand(ID_GAME_RECORD);
    EXPECT_TRUE(View().m_recordMode);
    EXPECT_EQ(View().m_board.ToText(), Board().ToText());
    EXPECT_EQ(Counts(), QStringList({"0 ", "2 ", "2 "}));
    EXPECT_EQ(g_statusText.Get(), " ");
    EXPECT_EQ(g_modeText.Get(), "棋譜モード");
    EXPECT_TRUE(View().m_btnBack->isEnabled());
    EXPECT_TRUE(View().m_btnNext->isEnabled());
    EXPECT_TRUE(FileMenuEnabled());

    View().m_btnBack->click();
    EXPECT_EQ(View().m_replayPos, 0);
    EXPECT_EQ(View().m_board.ToText(), Board().ToText());

    for (int i = 0; i < entries; ++i) {
        View().m_btnNext->click();
        EXPECT_EQ(SelectedRow(), i);
        EXPECT_EQ(View().m_replayPos, i + 1);
    }
    EXPECT_EQ(View().m_board.ToText(), final);
    EXPECT_EQ(Counts(), finalCounts);

    // At the end NEXT only selects the last row again.
    View().m_listMoves->clearSelection();
    View().m_btnNext->click();
    EXPECT_EQ(SelectedRow(), entries - 1);
    EXPECT_EQ(View().m_replayPos, entries);
    EXPECT_EQ(View().m_board.ToText(), final);

    View().m_btnBack->click();
    EXPECT_EQ(View().m_replayPos, entries - 1);
    EXPECT_EQ(SelectedRow(), entries - 2);
    EXPECT_EQ(Counts()[0], QString("%1 ").arg(entries - 1));

    // The command again goes back to the start.
    Frame().OnCommand(ID_GAME_RECORD);
    EXPECT_EQ(View().m_replayPos, 0);
    EXPECT_EQ(View().m_board.ToText(), Board().ToText());
}

// A whole game found by random play in which white passes before black's
// last stone, h8.
const std::vector<std::string> kGameWithPass = {
    "c4", "c5", "d6", "c7", "b6", "a5", "f5", "e3", "d7", "e6", "b4", "b5", "d3", "c8", "f4",
    "e2", "f7", "e7", "b8", "b3", "a4", "d8", "f6", "g8", "f8", "g4", "b2", "e8", "e1", "g6",
    "h4", "h3", "h6", "f3", "b7", "a3", "g7", "c1", "h5", "h7", "f2", "c2", "b1", "f1", "c3",
    "a8", "d1", "a7", "g5", "c6", "a6", "g3", "a2", "d2", "g2", "h1", "g1", "a1", "h2", "h8"};

// The record of kGameWithPass, as the game flow would have written it.
void WriteGameWithPass(CLarkstonefoldDoc& document, int firstPlayer) {
    document.DeleteContents();
    Board board;
    for (const std::string& text : kGameWithPass) {
        Move move{};
        ASSERT_TRUE(ParseMove(text, move));
        board.Pass();
        ASSERT_TRUE(board.PlayMove(move)) << text;
        document.AddMove(firstPlayer, board.m_moveNumber - 1, -board.m_sideToMove, move.x, move.y);
    }
}

TEST_F(GameFlowTest, RecordNamedOnTheCommandLineOpensIntoRecordMode) {
    for (const int firstPlayer : {Black, White}) {
        SCOPED_TRACE(firstPlayer);
        const QString path = m_settingsFolder.filePath(QStringLiteral("game.dat"));
        {
            CLarkstonefoldDoc written;
            WriteGameWithPass(written, firstPlayer);
            ASSERT_FALSE(HasFatalFailure());
            ASSERT_TRUE(written.OnSaveDocument(path.toStdString()));
        }
        CommandLineInfo commandLine;
        commandLine.m_action = CommandLineInfo::Action::FileOpen;
        commandLine.m_fileName = path;
        ASSERT_TRUE(Start(commandLine));

        const int entries = static_cast<int>(kGameWithPass.size());
        EXPECT_TRUE(View().m_recordMode);
        EXPECT_EQ(View().m_replayPos, 0);
        EXPECT_EQ(View().m_firstPlayer, firstPlayer);
        EXPECT_EQ(View().m_comboFirstPlayer->currentText(),
                  firstPlayer == Black ? "COMPUTER" : "PLAYER");
        EXPECT_EQ(ListRows(), entries);
        EXPECT_EQ(View().m_listMoves->verticalScrollBar()->value(), 0);
        EXPECT_TRUE(View().m_btnBack->isEnabled());
        EXPECT_TRUE(View().m_btnNext->isEnabled());
        EXPECT_EQ(g_statusText.Get(), " ");
        EXPECT_EQ(g_modeText.Get(), "棋譜モード");
        EXPECT_EQ(View().m_board.ToText(), Board().ToText());
        EXPECT_EQ(View().m_board.m_computerColor, firstPlayer);

        // BACK from the first stone leaves its row selected.
        View().m_btnNext->click();
        View().m_btnBack->click();
        EXPECT_EQ(View().m_board.ToText(), Board().ToText());
        EXPECT_EQ(SelectedRow(), 0);

        for (int i = 0; i < entries - 1; ++i) {
            View().m_btnNext->click();
        }
        const std::string beforePass = View().m_board.ToText();
        // White has no move here: NEXT makes the pass and black's stone.
        EXPECT_EQ(beforePass.back(), 'O');
        View().m_btnNext->click();
        EXPECT_EQ(Counts()[0], "60 ");
        EXPECT_EQ(SelectedRow(), entries - 1);
        // BACK takes back the stone and the pass in one press.
        View().m_btnBack->click();
        EXPECT_EQ(View().m_board.ToText(), beforePass);
        EXPECT_EQ(Counts()[0], "59 ");
        EXPECT_EQ(SelectedRow(), entries - 2);

        // A record that holds no entry changes nothing in the view.
        const QString emptyPath = m_settingsFolder.filePath(QStringLiteral("empty.dat"));
        {
            CLarkstonefoldDoc empty;
            ASSERT_TRUE(empty.OnSaveDocument(emptyPath.toStdString()));
        }
        ASSERT_TRUE(m_app->OpenDocumentFile(emptyPath));
        EXPECT_EQ(ListRows(), entries);
        EXPECT_EQ(View().m_replayPos, entries - 1);
        EXPECT_EQ(View().m_board.ToText(), beforePass);
    }
}

}  // namespace
