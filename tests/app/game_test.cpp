// The game and the replay in the window: mouse clicks on the board, the game
// commands from the menu, the message boxes, the list, the boxes and the menu
// states they change, stopping and closing while the computer thinks, saving
// in the player's turn, record mode by its command and its buttons, and a
// record opened from the command line. The rules behind them are tested
// without the window in tests/flow and tests/record.
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include "app/stone_sound.h"
#include "flow/shared_state.h"
#include "game_test_support.h"
#include "record/record_replay.h"
#include "ui/command_ids.h"

namespace {

constexpr const char* kStopQuestion = "ゲームを中止します。    ";
constexpr const char* kYourTurn = "あなたの手番...";

TEST_F(GameWindowTest, WholeGamesByMouseClicks) {
    UseQuickComputer();
    for (const char* firstPlayer : {"COMPUTER", "PLAYER"}) {
        SCOPED_TRACE(firstPlayer);
        m_messages.m_messages.clear();
        NewGame(QString::fromLatin1(firstPlayer));

        EXPECT_FALSE(FileMenuEnabled());
        EXPECT_FALSE(View().m_comboFirstPlayer->isEnabled());
        EXPECT_FALSE(CommandEnabled(ID_GAME_NEW));
        EXPECT_TRUE(CommandEnabled(ID_GAME_STOP));
        EXPECT_FALSE(CommandEnabled(ID_GAME_RECORD));
        EXPECT_FALSE(View().m_btnBack->isEnabled());
        EXPECT_FALSE(View().m_btnNext->isEnabled());

        PlayToTheEnd();
        ASSERT_FALSE(HasFatalFailure());
        Frame().RunIdlePass();

        ASSERT_FALSE(m_messages.m_messages.empty());
        EXPECT_EQ(m_messages.m_messages.back().text, "ゲーム終了    ");
        for (const RecordedMessage& message : m_messages.m_messages) {
            EXPECT_TRUE(message.onUserInterfaceThread) << message.text;
        }
        EXPECT_EQ(Frame().StatusPane()->text(), QStringLiteral("ゲーム終了..."));
        EXPECT_EQ(Frame().ModePane()->text(), QStringLiteral(" "));
        EXPECT_TRUE(FileMenuEnabled());
        EXPECT_TRUE(View().m_comboFirstPlayer->isEnabled());
        EXPECT_TRUE(CommandEnabled(ID_GAME_NEW));
        EXPECT_FALSE(CommandEnabled(ID_GAME_STOP));
        EXPECT_TRUE(CommandEnabled(ID_GAME_RECORD));
        EXPECT_TRUE(CommandEnabled(ID_FILE_OPEN));

        const Board& board = Controller().Game().m_board;
        EXPECT_TRUE(board.IsGameOver());
        ASSERT_EQ(Document().m_moveCount, board.m_moveNumber);
        ASSERT_EQ(ListRows(), board.m_moveNumber);
        const QTreeWidgetItem* first = View().m_listMoves->topLevelItem(0);
        EXPECT_EQ(first->text(0), QStringLiteral("1"));
        EXPECT_EQ(first->text(1), QStringLiteral("黒"));
        EXPECT_EQ(Counts(), QStringList({QString("%1 ").arg(board.m_moveNumber),
                                         QString("%1 ").arg(board.m_discCounts[Black + 1]),
                                         QString("%1 ").arg(board.m_discCounts[White + 1])}));
        Board replayed;
        ReplayRecord(replayed, Document());
        EXPECT_EQ(replayed.ToText(), board.ToText());
        EXPECT_EQ(View().LastComposedImage(), View().ComposeBoardImage());
    }
}

TEST_F(GameWindowTest, ClicksOutsideTheFieldAreIgnored) {
    UseQuickComputer();
    NewGame("PLAYER");
    for (const QPoint point :
         {QPoint(23, 100), QPoint(100, 23), QPoint(408, 100), QPoint(500, 60)}) {
        QTest::mouseClick(&View(), Qt::LeftButton, Qt::NoModifier, point);
    }
    QTest::mouseClick(&View(), Qt::RightButton, Qt::NoModifier, SquareCenter({4, 3}));
    EXPECT_EQ(Controller().Game().m_board.ToText(), Board().ToText());
    EXPECT_EQ(ListRows(), 0);
    // The top left pixel of D3 is D3.
    QTest::mouseClick(&View(), Qt::LeftButton, Qt::NoModifier, QPoint(24 + 3 * 48, 24 + 2 * 48));
    EXPECT_EQ(ListRows(), 1);
    EXPECT_EQ(View().m_listMoves->topLevelItem(0)->text(2), QStringLiteral("D"));
    ASSERT_TRUE(WaitForTurnEnd());
}

TEST_F(GameWindowTest, StopWhileTheComputerThinks) {
    for (const MessageAnswer answer : {MessageAnswer::Cancel, MessageAnswer::Ok}) {
        const bool stopped = answer == MessageAnswer::Ok;
        SCOPED_TRACE(stopped ? "OK" : "Cancel");
        ASSERT_TRUE(Start());
        Controller().Game().m_computer.m_midgameDepth = 2;
        ThinkingGate gate;
        NewGame("COMPUTER");
        ASSERT_TRUE(gate.WaitUntilReached());

        m_messages.m_messages.clear();
        m_messages.m_answer = answer;
        // The worker goes on while the question is open.
        m_messages.m_onMessage = [&gate](const std::string&) { gate.Release(); };
        Frame().OnCommand(ID_GAME_STOP);
        m_messages.m_onMessage = nullptr;
        m_messages.m_answer = MessageAnswer::Ok;
        ASSERT_EQ(m_messages.m_messages.size(), 1u);
        EXPECT_EQ(m_messages.m_messages[0].text, kStopQuestion);
        EXPECT_EQ(m_messages.m_messages[0].icon, MessageIcon::Question);
        EXPECT_EQ(m_messages.m_messages[0].buttons, MessageButtons::OkCancel);
        ASSERT_TRUE(WaitForTurnEnd());
        Frame().RunIdlePass();
        if (stopped) {
            // The cut-short search placed no stone, and nothing shows one.
            EXPECT_EQ(Controller().Game().m_board.ToText(), Board().ToText());
            EXPECT_EQ(Document().m_moveCount, 0);
            EXPECT_EQ(ListRows(), 0);
            EXPECT_EQ(Counts(), QStringList({"0 ", "2 ", "2 "}));
            EXPECT_EQ(View().findChild<StoneSoundPlayer*>(), nullptr);
            EXPECT_EQ(Frame().StatusPane()->text(), QStringLiteral(" "));
            EXPECT_EQ(Frame().ModePane()->text(), QStringLiteral(" "));
            EXPECT_TRUE(FileMenuEnabled());
            EXPECT_TRUE(View().m_comboFirstPlayer->isEnabled());
            EXPECT_TRUE(CommandEnabled(ID_GAME_NEW));
            EXPECT_TRUE(CommandEnabled(ID_FILE_OPEN));
        } else {
            ASSERT_EQ(Document().m_moveCount, 1);
            EXPECT_EQ(ListRows(), 1);
            EXPECT_EQ(Counts()[0], "1 ");
            EXPECT_EQ(Frame().StatusPane()->text(), QString::fromUtf8(kYourTurn));
            EXPECT_FALSE(FileMenuEnabled());
        }
        EXPECT_EQ(m_messages.m_messages.size(), 1u);
    }
}

TEST_F(GameWindowTest, ClosingWhileTheComputerThinksEndsTheTurn) {
    Controller().Game().m_computer.m_midgameDepth = 60;
    ThinkingGate gate;
    NewGame("COMPUTER");
    ASSERT_TRUE(gate.WaitUntilReached());
    // Searching 60 deep, nothing but the close ends the turn.
    gate.Release();
    EXPECT_TRUE(Frame().close());
    EXPECT_FALSE(Controller().Play().ComputerTurnRunning());
    EXPECT_FALSE(g_gameStepLock.IsLocked());
    EXPECT_EQ(Controller().Game().m_board.ToText(), Board().ToText());
    EXPECT_EQ(Document().m_moveCount, 0);
    EXPECT_TRUE(m_messages.m_messages.empty());
    m_app.reset();

    // A program started afterwards plays normally.
    ASSERT_TRUE(Start());
    UseQuickComputer();
    NewGame("COMPUTER");
    ASSERT_TRUE(WaitForTurnEnd());
    EXPECT_EQ(Document().m_moveCount, 1);
    EXPECT_EQ(g_statusText.Get(), kYourTurn);
}

// Ctrl+S saves the game so far in the player's turn; while the computer
// decides it does nothing, and New and Open stay out of reach all game.
TEST_F(GameWindowTest, CtrlSSavesInThePlayersTurn) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("mid-game.dat"));
    m_dialogs.m_saveAnswer = path;
    UseQuickComputer();
    NewGame("PLAYER");
    Click({4, 3});
    ASSERT_TRUE(WaitForTurnEnd());
    ASSERT_EQ(Document().m_moveCount, 2);

    QTest::keyClick(&Frame(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(m_dialogs.m_saveCalls, 1);
    CLarkstonefoldDoc saved;
    ASSERT_TRUE(saved.OnOpenDocument(path.toStdString()));
    EXPECT_EQ(saved.m_moveCount, 2);
    EXPECT_EQ(saved.m_moveX[0], 4);
    // The record has its path now: the next Ctrl+S writes it without asking.
    Click(
        Controller().Game().m_board.m_legalMoves[Controller().Game().m_board.m_moveNumber].front());
    ASSERT_TRUE(WaitForTurnEnd());
    QTest::keyClick(&Frame(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(m_dialogs.m_saveCalls, 1);
    ASSERT_TRUE(saved.OnOpenDocument(path.toStdString()));
    EXPECT_EQ(saved.m_moveCount, 4);

    QTest::keyClick(&Frame(), Qt::Key_O, Qt::ControlModifier);
    QTest::keyClick(&Frame(), Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(m_dialogs.m_openCalls, 0);
    EXPECT_EQ(Document().GetPathName(), path.toStdString());

    // While the computer decides, nothing is saved.
    Controller().Game().m_computer.m_midgameDepth = 2;
    ThinkingGate gate;
    Click(
        Controller().Game().m_board.m_legalMoves[Controller().Game().m_board.m_moveNumber].front());
    ASSERT_TRUE(gate.WaitUntilReached());
    EXPECT_FALSE(CommandEnabled(ID_FILE_SAVE));
    EXPECT_FALSE(CommandEnabled(ID_FILE_SAVE_AS));
    QTest::keyClick(&Frame(), Qt::Key_S, Qt::ControlModifier);
    gate.Release();
    ASSERT_TRUE(WaitForTurnEnd());
    ASSERT_TRUE(saved.OnOpenDocument(path.toStdString()));
    EXPECT_EQ(saved.m_moveCount, 4);
}

TEST_F(GameWindowTest, RecordModeReplaysTheFinishedGameByItsButtons) {
    UseQuickComputer();
    NewGame("PLAYER");
    PlayToTheEnd();
    ASSERT_FALSE(HasFatalFailure());
    const std::string final = Controller().Game().m_board.ToText();
    const QStringList finalCounts = Counts();
    const int entries = Document().m_moveCount;

    Frame().OnCommand(ID_GAME_RECORD);
    Frame().RunIdlePass();
    EXPECT_EQ(Controller().Game().m_board.ToText(), Board().ToText());
    EXPECT_EQ(Counts(), QStringList({"0 ", "2 ", "2 "}));
    EXPECT_EQ(Frame().StatusPane()->text(), QStringLiteral(" "));
    EXPECT_EQ(Frame().ModePane()->text(), QStringLiteral("棋譜モード"));
    EXPECT_TRUE(View().m_btnBack->isEnabled());
    EXPECT_TRUE(View().m_btnNext->isEnabled());

    for (int i = 0; i < entries; ++i) {
        QTest::mouseClick(View().m_btnNext, Qt::LeftButton);
        EXPECT_EQ(SelectedRow(), i);
    }
    EXPECT_TRUE(View().m_listMoves->hasFocus() || !View().isActiveWindow());
    EXPECT_EQ(Controller().Game().m_board.ToText(), final);
    EXPECT_EQ(Counts(), finalCounts);

    QTest::mouseClick(View().m_btnBack, Qt::LeftButton);
    EXPECT_EQ(SelectedRow(), entries - 2);
    EXPECT_EQ(Counts()[0], QString("%1 ").arg(entries - 1));
}

TEST_F(GameWindowTest, RecordNamedOnTheCommandLineOpensIntoRecordMode) {
    const QString path = QDir(m_settings.Path()).filePath(QStringLiteral("game.dat"));
    {
        CLarkstonefoldDoc written;
        Board board;
        for (const char* text : {"f5", "d6", "c3", "d3", "c4"}) {
            Move move{};
            ASSERT_TRUE(ParseMove(text, move));
            ASSERT_TRUE(board.PlayMove(move));
            written.AddMove(Black, board.m_moveNumber - 1, -board.m_sideToMove, move.x, move.y);
        }
        ASSERT_TRUE(written.OnSaveDocument(path.toStdString()));
    }
    CommandLineInfo commandLine;
    commandLine.m_action = CommandLineInfo::Action::FileOpen;
    commandLine.m_fileName = path.toStdString();
    ASSERT_TRUE(Start(commandLine));

    EXPECT_TRUE(Controller().Game().m_recordMode);
    EXPECT_EQ(View().m_comboFirstPlayer->currentText(), QStringLiteral("COMPUTER"));
    EXPECT_EQ(ListRows(), 5);
    EXPECT_EQ(View().m_listMoves->verticalScrollBar()->value(), 0);
    EXPECT_TRUE(View().m_btnNext->isEnabled());
    EXPECT_EQ(Frame().ModePane()->text(), QStringLiteral("棋譜モード"));
    QTest::mouseClick(View().m_btnNext, Qt::LeftButton);
    EXPECT_EQ(Counts()[0], "1 ");
    EXPECT_EQ(SelectedRow(), 0);
}

}  // namespace
