// A game between the player and the computer in the window: whole games by
// clicks, the mapping of clicks to squares, passes and the end, stopping and
// closing while the computer thinks, and what a running step keeps out of
// reach.
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTimer>
#include <optional>

#include "app/file_dialogs.h"
#include "app/resource_ids.h"
#include "app/stone_sound.h"
#include "flow/game_step.h"
#include "flow/shared_state.h"
#include "gameflow_test_support.h"
#include "record/record_replay.h"

namespace {

// The trailing blanks belong to the message texts: the tests compare whole strings, so a text
// without them would not match.
constexpr const char* kWhitePasses = "白石はパスします。    ";
constexpr const char* kBlackPasses = "黒石はパスします。    ";
constexpr const char* kGameOver = "ゲーム終了    ";
constexpr const char* kStopQuestion = "ゲームを中止します。    ";
constexpr const char* kYourTurn = "あなたの手番...";

// Black to move; A1 (over A2), B1 (over B2) and H8 (over H7) are legal, A3 is
// taken and D5 flips nothing.
const std::string kCornerPosition =
    "--------"
    "OO------"
    "XX------"
    "--------"
    "--------"
    "-------X"
    "-------O"
    "-------- X";

QString ColumnLetter(int x) {
    // Columns count from 1, so 1 gives A and 8 gives H.
    return QString(QChar('A' + x - 1));
}

// Plays two full games in one application, so the second also shows that a finished game leaves
// the program ready for another. Each game is checked three times over: the controls just after
// the start, the messages and controls after the end, and then the record against the list, a
// replay and the displayed counts.
TEST_F(GameFlowTest, WholeGamesByClicksEndAnnouncedAndRecorded) {
    UseQuickComputer();
    // The computer first, then a new game after the finished one.
    for (const char* firstPlayer : {"COMPUTER", "PLAYER"}) {
        SCOPED_TRACE(firstPlayer);
        const bool computerFirst = std::string(firstPlayer) == "COMPUTER";
        m_messages.m_messages.clear();
        NewGame(QString::fromLatin1(firstPlayer));

        // The test has processed no events since the command, so the new-game command itself must
        // have locked these controls.
        EXPECT_TRUE(View().m_gameRunning);
        EXPECT_FALSE(FileMenuEnabled());
        EXPECT_FALSE(View().m_comboFirstPlayer->isEnabled());
        EXPECT_FALSE(CommandEnabled(ID_GAME_NEW));
        EXPECT_TRUE(CommandEnabled(ID_GAME_STOP));
        EXPECT_FALSE(CommandEnabled(ID_GAME_RECORD));
        EXPECT_FALSE(View().m_btnBack->isEnabled());
        EXPECT_FALSE(View().m_btnNext->isEnabled());
        EXPECT_EQ(g_modeText.Get(), "プレイモード");
        // When the computer begins, its worker may already be changing the status and the record,
        // so these values are fixed only when the player begins.
        if (!computerFirst) {
            EXPECT_EQ(g_statusText.Get(), kYourTurn);
            EXPECT_EQ(Counts(), QStringList({"0 ", "2 ", "2 "}));
            EXPECT_EQ(ListRows(), 0);
            EXPECT_EQ(Document().m_moveCount, 0);
        }

        PlayToTheEnd();
        // A failed ASSERT inside PlayToTheEnd() leaves only that helper, so the test has to stop
        // here itself.
        if (HasFatalFailure()) {
            return;
        }

        ASSERT_FALSE(m_messages.m_messages.empty());
        EXPECT_EQ(m_messages.m_messages.back().text, kGameOver);
        // The last message is the end and each one before it must be a pass, so the end is
        // announced exactly once. The computer's turns run on a worker, yet their messages too
        // must arrive on the user interface thread.
        for (std::size_t i = 0; i < m_messages.m_messages.size(); ++i) {
            const RecordedMessage& message = m_messages.m_messages[i];
            EXPECT_TRUE(message.onUserInterfaceThread) << message.text;
            EXPECT_EQ(message.icon, MessageIcon::Information);
            EXPECT_EQ(message.buttons, MessageButtons::Ok);
            if (i + 1 < m_messages.m_messages.size()) {
                EXPECT_TRUE(message.text == kWhitePasses || message.text == kBlackPasses)
                    << message.text;
            }
        }
        // WaitForStepEnd() processes events once more after the step has ended, so the posted menu
        // state is already in place here.
        EXPECT_EQ(g_statusText.Get(), "ゲーム終了...");
        EXPECT_EQ(g_modeText.Get(), " ");
        EXPECT_TRUE(FileMenuEnabled());
        EXPECT_TRUE(View().m_comboFirstPlayer->isEnabled());
        EXPECT_TRUE(CommandEnabled(ID_GAME_NEW));
        EXPECT_FALSE(CommandEnabled(ID_GAME_STOP));
        EXPECT_TRUE(CommandEnabled(ID_GAME_RECORD));
        EXPECT_TRUE(CommandEnabled(ID_FILE_OPEN));

        const Board& board = View().m_board;
        EXPECT_TRUE(board.IsGameOver());
        const CLarkstonefoldDoc& record = Document();
        // m_firstPlayer holds the computer's colour, which is Black when the computer begins.
        EXPECT_EQ(record.m_firstPlayer, computerFirst ? Black : White);
        // Passes are neither recorded nor counted as moves, which is why the record's length can
        // equal the board's move number even in a game with passes.
        ASSERT_EQ(record.m_moveCount, board.m_moveNumber);
        ASSERT_EQ(ListRows(), record.m_moveCount);
        EXPECT_EQ(record.m_moveColor[0], Black);
        for (int i = 0; i < record.m_moveCount; ++i) {
            // The stored index counts from 0 and the list's first column from 1: entry 0 is shown
            // as move 1.
            EXPECT_EQ(record.m_moveIndex[i], i);
            EXPECT_EQ(
                Row(i),
                QStringList({QString::number(i + 1), record.m_moveColor[i] == Black ? "黒" : "白",
                             ColumnLetter(record.m_moveX[i]), QString::number(record.m_moveY[i])}));
        }
        // Replaying on a fresh board catches a wrong square, colour or order anywhere in the
        // record, since the final text would then differ.
        Board replayed;
        ReplayRecord(replayed, record);
        EXPECT_EQ(replayed.ToText(), board.ToText());
        // The two colours are 1 and -1, so adding 1 turns them into the indexes 2 and 0.
        EXPECT_EQ(Counts(), QStringList({QString("%1 ").arg(board.m_moveNumber),
                                         QString("%1 ").arg(board.m_discCounts[Black + 1]),
                                         QString("%1 ").arg(board.m_discCounts[White + 1])}));
    }
}

// Only the exact words PLAYER and COMPUTER set the computer's colour; another case, a trailing
// blank or no text leaves it as it was. Each starting colour is chosen so that a mistake shows:
// "Computer" starts from White and must stay White, where a comparison ignoring case would give
// Black.
TEST_F(GameFlowTest, FirstPlayerTextIsComparedExactly) {
    UseQuickComputer();
    struct Case {
        int before;
        const char* text;
        int after;
    };
    const Case cases[] = {
        {Black, "PLAYER", White}, {White, "COMPUTER", Black},  {White, "Computer", White},
        {Black, "player", Black}, {White, "COMPUTER ", White}, {Black, "", Black},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The previous round's worker must be done before the view's fields are changed from here.
        ASSERT_TRUE(WaitForStepEnd());
        // The new-game command is unavailable while a game runs, so the flag of the previous
        // round's game is cleared by hand.
        View().m_gameRunning = false;
        View().m_firstPlayer = c.before;
        NewGame(QString::fromUtf8(c.text));
        EXPECT_EQ(View().m_firstPlayer, c.after);
        EXPECT_EQ(View().m_board.m_computerColor, c.after);
        ASSERT_TRUE(WaitForStepEnd());
        // The computer, playing black, has moved at once.
        EXPECT_EQ(Document().m_moveCount, c.after == Black ? 1 : 0);
    }
}

// Checks both edges of the board pixel by pixel. It covers 24 to 407 each way, 8 squares of 48: x
// = 71 is the last pixel of column A, 72 the first of B, 407 the last of H, and 23 and 408 lie
// outside.
TEST_F(GameFlowTest, ClicksMapToSquaresAndTheRestAreIgnored) {
    UseQuickComputer();
    struct Case {
        const char* name;
        QPoint point;
        std::optional<Move> square;
        std::function<void()> before = {};
    };
    const auto position = [this](const std::string& text) {
        // The text is captured by value, because the closure runs in the loop below, when the
        // string passed in may be gone.
        return [this, text] { SetUpGame(text, White); };
    };
    const Case cases[] = {
        {"top left of A1", {24, 24}, Move{1, 1}, position(kCornerPosition)},
        {"bottom right of A1", {71, 71}, Move{1, 1}, position(kCornerPosition)},
        {"top left of B1", {72, 24}, Move{2, 1}, position(kCornerPosition)},
        {"bottom right of H8", {407, 407}, Move{8, 8}, position(kCornerPosition)},
        {"left of the board", {23, 24}, std::nullopt, position(kCornerPosition)},
        {"above the board", {24, 23}, std::nullopt, position(kCornerPosition)},
        {"right of the board", {408, 407}, std::nullopt, position(kCornerPosition)},
        {"below the board", {407, 408}, std::nullopt, position(kCornerPosition)},
        {"occupied square", SquareCenter({1, 3}), std::nullopt, position(kCornerPosition)},
        {"square that flips nothing", SquareCenter({4, 5}), std::nullopt,
         position(kCornerPosition)},
        {"the computer's turn", SquareCenter({1, 1}), std::nullopt,
         position(kCornerPosition.substr(0, 65) + "O")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.before();
        // SetUpGame() reports a failure but cannot end this test, so the result is checked before
        // the click.
        ASSERT_FALSE(HasFatalFailure());
        m_messages.m_messages.clear();
        const std::string before = View().m_board.ToText();
        View().OnLButtonDown(c.point.x(), c.point.y());
        if (c.square) {
            // Read without waiting: the click handler itself records the player's stone as entry
            // 0. The computer's reply may already follow it, hence at least one entry and not
            // exactly one.
            ASSERT_GE(Document().m_moveCount, 1);
            EXPECT_EQ(Document().m_moveX[0], c.square->x);
            EXPECT_EQ(Document().m_moveY[0], c.square->y);
            EXPECT_EQ(Document().m_moveColor[0], Black);
            EXPECT_EQ(Row(0)[2], ColumnLetter(c.square->x));
            ASSERT_TRUE(WaitForStepEnd());
        } else {
            // An ignored click must leave no trace at all: no step started, nothing placed,
            // recorded or listed, and no message.
            EXPECT_FALSE(GameStepRunning());
            EXPECT_EQ(View().m_board.ToText(), before);
            EXPECT_EQ(Document().m_moveCount, 0);
            EXPECT_EQ(ListRows(), 0);
            EXPECT_TRUE(m_messages.m_messages.empty());
        }
    }
}

TEST_F(GameFlowTest, ClicksBeforeAGameAndWhileAStepRunsAreIgnored) {
    const std::string start = View().m_board.ToText();
    // D3 is a legal opening move, so only the lack of a running game can make the click fail.
    Click({4, 3});
    EXPECT_EQ(View().m_board.ToText(), start);
    EXPECT_FALSE(GameStepRunning());

    SetUpGame(kCornerPosition, White);
    // As if the computer's worker held the Board.
    g_gameStepLock.Lock();
    // The lock is held by this same thread, so the click handler has to give up at once; waiting
    // for the lock would hang the test.
    Click({1, 1});
    g_gameStepLock.Unlock();
    EXPECT_EQ(View().m_board.ToText(), kCornerPosition);
    EXPECT_EQ(Document().m_moveCount, 0);
}

TEST_F(GameFlowTest, AWorkerFindingAStepRunningEndsWithoutEffect) {
    // The position text has 64 squares, a blank and the side letter. substr(0, 65) keeps all but
    // the letter, and O gives the turn to the computer, so the worker would have a move to make if
    // it went on.
    SetUpGame(kCornerPosition.substr(0, 65) + "O", White);
    g_gameStepLock.Lock();
    // Runs the worker's function on this thread with the lock already taken. It must return
    // instead of waiting, and the lock must still be held afterwards: a step that never took the
    // lock may not release it.
    EXPECT_EQ(CLarkstonefoldView::GameStepThreadProc(&View()), 0u);
    EXPECT_TRUE(g_gameStepLock.IsLocked());
    g_gameStepLock.Unlock();
    EXPECT_EQ(View().m_board.ToText(), kCornerPosition.substr(0, 65) + "O");
}

// Positions found by random play, black to move as the player:
// after g5 white has no move while the game goes on;
constexpr const char* kComputerMustPass =
    "-XXXXXXX--OOOXXX--OOOXXX--OOOOXX--OXOX-X-OOOO-O-O-OOO-------O--- X";
// after a5 white has one move, then black none, then white one, then black
// can move again;
constexpr const char* kPlayerMustPass =
    "---XXXXX--XXXXXX--XXXXXX--XXXXXX-OXXXXXXO--XX-X---XXXXXX--X----- X";
// g1 ends the game;
constexpr const char* kPlayerEndsGame =
    "XXXOOO-OXXXXOOOOXOXXXOOOXOXXXXOOXXXOXXOOXXXOXXXOXXXXXXX-XXXXXXXX X";
// after g8 white has one move, black none, and white's last move ends it.
constexpr const char* kComputerEndsAfterPass =
    "OOOOOOO-OOOOOOO-OOOXOOOXOOOOOOXXOOOOOOXXOOOOXOXXXOOXXOXXOOOOXO-- X";

// Each position leaves the computer at most one move per turn, so the outcome does not depend on
// how well or how deeply it searches. Entries count stones only: the second case records the
// player's stone and two by the computer, 3 in all, although the player passed between them, while
// the first records 1.
TEST_F(GameFlowTest, PassesNameTheRightColourAndTheGameEndsOnce) {
    struct Case {
        const char* name;
        const char* position;
        Move click;
        std::vector<std::string> messages;
        int entries;
        bool running;
    };
    // Written for the player as black; each runs again with the colours
    // swapped, the player then white and moving second.
    const Case cases[] = {
        {"computer passes", kComputerMustPass, {7, 5}, {kWhitePasses}, 1, true},
        {"player passes", kPlayerMustPass, {1, 5}, {kBlackPasses}, 3, true},
        {"player's move ends the game", kPlayerEndsGame, {7, 1}, {kGameOver}, 1, false},
        {"ends after the player's pass",
         kComputerEndsAfterPass,
         {7, 8},
         {kBlackPasses, kGameOver},
         3,
         false},
    };
    for (const bool swapped : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (swapped ? ", player white" : ", player black"));
            const int computer = swapped ? Black : White;
            // SwapColours() also swaps the side to move, so it is still the player's turn with the
            // computer as Black.
            SetUpGame(swapped ? SwapColours(c.position) : c.position, computer);
            m_messages.m_messages.clear();
            Click(c.click);
            ASSERT_TRUE(WaitForStepEnd());

            std::vector<std::string> expected = c.messages;
            // The pass messages name a colour, so they change places in the swapped run; the end
            // message stays the same.
            for (std::string& text : expected) {
                if (swapped && text == kWhitePasses) {
                    text = kBlackPasses;
                } else if (swapped && text == kBlackPasses) {
                    text = kWhitePasses;
                }
            }
            EXPECT_EQ(m_messages.Texts(), expected);
            for (const RecordedMessage& message : m_messages.m_messages) {
                EXPECT_TRUE(message.onUserInterfaceThread);
                EXPECT_EQ(message.icon, MessageIcon::Information);
            }
            EXPECT_EQ(View().m_gameRunning, c.running);
            EXPECT_EQ(g_statusText.Get(), c.running ? kYourTurn : "ゲーム終了...");
            ASSERT_EQ(Document().m_moveCount, c.entries);
            EXPECT_EQ(ListRows(), c.entries);
            // The player's colour is the negative of the computer's, and the player's click is the
            // first entry in each case.
            EXPECT_EQ(Document().m_moveColor[0], -computer);
            if (c.entries == 3) {
                // The player's pass between the computer's two stones.
                EXPECT_EQ(Document().m_moveColor[1], computer);
                EXPECT_EQ(Document().m_moveColor[2], computer);
            }
            if (c.running) {
                EXPECT_EQ(View().m_board.m_sideToMove, -computer);
            } else {
                // After the end a click is ignored.
                const std::string final = View().m_board.ToText();
                const std::vector<Move> empty = {{1, 8}, {8, 7}, {8, 8}, {7, 1}};
                for (Move square : empty) {
                    Click(square);
                }
                EXPECT_FALSE(GameStepRunning());
                EXPECT_EQ(View().m_board.ToText(), final);
                EXPECT_EQ(Document().m_moveCount, c.entries);
            }
        }
    }
}

// Cancels the question first and accepts it second, in the same game. After Cancel the game, the
// stop flag and both texts must be unchanged; after OK the controls come back, while the board,
// the record and the list stay until the next new game.
TEST_F(GameFlowTest, StopInThePlayersTurnAsksAndKeepsTheGame) {
    UseQuickComputer();
    int openDialogs = 0;
    // Counts how often the dialog is asked for, without opening one.
    const OpenFileDialog previousOpen = SetOpenFileDialog([&](QWidget*) {
        ++openDialogs;
        return QString();
    });
    NewGame("PLAYER");
    Click({4, 3});
    ASSERT_TRUE(WaitForStepEnd());
    const std::string position = View().m_board.ToText();

    // The File commands are out of reach by their keys as well.
    for (int id : {ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE, ID_FILE_SAVE_AS, ID_FILE_MRU_FILE1}) {
        EXPECT_FALSE(CommandEnabled(id)) << id;
    }
    // Sent straight to the frame, past the menu, so the frame itself has to refuse it. The same
    // command opens the dialog once the game has stopped, which shows that the count of 0 here
    // comes from the refusal.
    Frame().OnCommand(ID_FILE_OPEN);
    EXPECT_EQ(openDialogs, 0);

    m_messages.m_answer = MessageAnswer::Cancel;
    Frame().OnCommand(ID_GAME_STOP);
    ASSERT_EQ(m_messages.m_messages.size(), 1u);
    EXPECT_EQ(m_messages.m_messages[0].text, kStopQuestion);
    EXPECT_EQ(m_messages.m_messages[0].icon, MessageIcon::Question);
    EXPECT_EQ(m_messages.m_messages[0].buttons, MessageButtons::OkCancel);
    EXPECT_TRUE(View().m_gameRunning);
    EXPECT_FALSE(g_stopRequested);
    EXPECT_EQ(g_statusText.Get(), kYourTurn);
    EXPECT_EQ(g_modeText.Get(), "プレイモード");
    EXPECT_FALSE(FileMenuEnabled());

    m_messages.m_answer = MessageAnswer::Ok;
    Frame().OnCommand(ID_GAME_STOP);
    EXPECT_FALSE(View().m_gameRunning);
    EXPECT_EQ(g_statusText.Get(), " ");
    EXPECT_EQ(g_modeText.Get(), " ");
    EXPECT_TRUE(FileMenuEnabled());
    EXPECT_TRUE(View().m_comboFirstPlayer->isEnabled());
    EXPECT_TRUE(CommandEnabled(ID_GAME_NEW));
    EXPECT_FALSE(CommandEnabled(ID_GAME_STOP));
    EXPECT_TRUE(CommandEnabled(ID_FILE_OPEN));
    Frame().OnCommand(ID_FILE_OPEN);
    EXPECT_EQ(openDialogs, 1);
    SetOpenFileDialog(previousOpen);

    // The stopped game stays, and clicks are ignored.
    const std::vector<Move> legal = View().m_board.m_legalMoves[View().m_board.m_moveNumber];
    ASSERT_FALSE(legal.empty());
    // A legal move is clicked on purpose, so that it is refused because the game has stopped and
    // not because of the square.
    Click(legal.front());
    EXPECT_FALSE(GameStepRunning());
    EXPECT_EQ(View().m_board.ToText(), position);
    // The two entries are the player's D3 and the computer's reply, both from before the stop.
    EXPECT_EQ(Document().m_moveCount, 2);
    EXPECT_EQ(ListRows(), 2);

    NewGame("PLAYER");
    EXPECT_EQ(Counts(), QStringList({"0 ", "2 ", "2 "}));
    EXPECT_EQ(ListRows(), 0);
    EXPECT_EQ(Document().m_moveCount, 0);
    // A default Board holds the starting position.
    EXPECT_EQ(View().m_board.ToText(), Board().ToText());
}

TEST_F(GameFlowTest, StopWhileTheComputerThinks) {
    for (const MessageAnswer answer : {MessageAnswer::Cancel, MessageAnswer::Ok}) {
        const bool stopped = answer == MessageAnswer::Ok;
        SCOPED_TRACE(stopped ? "OK" : "Cancel");
        // Each round gets a new application and a new gate, since a gate that has once been
        // reached does not hold a worker again.
        Start();
        View().m_computer.m_midgameDepth = 2;
        ThinkingGate gate;
        NewGame("COMPUTER");
        ASSERT_TRUE(gate.WaitUntilReached());

        m_messages.m_messages.clear();
        m_messages.m_answer = answer;
        // The worker is still held at the gate, so the command has to ask and return without
        // waiting for the step to end.
        Frame().OnCommand(ID_GAME_STOP);
        ASSERT_EQ(m_messages.Texts(), std::vector<std::string>{kStopQuestion});
        // OK ends the game at once, although the step is still running. From here until the gate
        // opens, no game and a running step exist together, the state the next checks are about.
        EXPECT_EQ(View().m_gameRunning, !stopped);

        // The step still owns the Board, the record and the list: nothing
        // that would reset them is available yet, whatever the game's state.
        EXPECT_FALSE(CommandEnabled(ID_GAME_NEW));
        EXPECT_FALSE(CommandEnabled(ID_GAME_RECORD));
        EXPECT_FALSE(CommandEnabled(ID_FILE_NEW));
        EXPECT_FALSE(CommandEnabled(ID_FILE_OPEN));
        EXPECT_FALSE(FileMenuEnabled());
        // The handlers are called directly, past the command check, and must refuse by themselves.
        // After OK, a new game wrongly begun here would show as m_gameRunning being true again.
        View().OnNewGame();
        View().OnRecordMode();
        EXPECT_EQ(View().m_gameRunning, !stopped);
        EXPECT_FALSE(View().m_recordMode);

        gate.Release();
        ASSERT_TRUE(WaitForStepEnd());
        m_messages.m_answer = MessageAnswer::Ok;
        if (stopped) {
            // The cut-short search placed no stone, and nothing shows one.
            EXPECT_EQ(View().m_board.ToText(), Board().ToText());
            EXPECT_EQ(Document().m_moveCount, 0);
            EXPECT_EQ(ListRows(), 0);
            EXPECT_EQ(Counts(), QStringList({"0 ", "2 ", "2 "}));
            // The view is new in each round, so a sound player found under it could only come from
            // a stone placed in this one.
            EXPECT_EQ(View().findChild<StoneSoundPlayer*>(), nullptr);
            EXPECT_EQ(g_statusText.Get(), " ");
            EXPECT_EQ(g_modeText.Get(), " ");
            EXPECT_TRUE(FileMenuEnabled());
            EXPECT_TRUE(View().m_comboFirstPlayer->isEnabled());
            EXPECT_TRUE(CommandEnabled(ID_GAME_NEW));
            EXPECT_TRUE(CommandEnabled(ID_FILE_OPEN));
        } else {
            // After Cancel the held search simply goes on to its end: one black stone, recorded as
            // entry 0, and then the player's turn.
            EXPECT_TRUE(View().m_gameRunning);
            ASSERT_EQ(Document().m_moveCount, 1);
            EXPECT_EQ(Document().m_moveColor[0], Black);
            EXPECT_EQ(Document().m_moveIndex[0], 0);
            EXPECT_EQ(ListRows(), 1);
            EXPECT_EQ(Counts()[0], "1 ");
            EXPECT_EQ(g_statusText.Get(), kYourTurn);
            EXPECT_FALSE(FileMenuEnabled());
        }
        // The stop question is the only message in either round; neither outcome may add another.
        EXPECT_EQ(m_messages.m_messages.size(), 1u);
    }
}

TEST_F(GameFlowTest, ClosingWhileTheComputerThinksWaitsForTheStep) {
    ThinkingGate gate;
    NewGame("COMPUTER");
    ASSERT_TRUE(gate.WaitUntilReached());
    // The worker goes on only once the close has begun.
    QTimer::singleShot(0, [&gate] { gate.Release(); });
    // The timer that opens the gate fires only when events are processed, so close() has to keep
    // processing them while it waits for the step. A plain blocking wait would last until the
    // gate's own minute ran out.
    EXPECT_TRUE(Frame().close());
    EXPECT_FALSE(GameStepRunning());
    EXPECT_FALSE(g_gameStepLock.IsLocked());
    // The search cut short by the close places and records no stone, and closing asks no question.
    EXPECT_EQ(View().m_board.ToText(), Board().ToText());
    EXPECT_EQ(Document().m_moveCount, 0);
    EXPECT_TRUE(m_messages.m_messages.empty());
    m_app.reset();

    // A program started afterwards plays normally.
    ASSERT_TRUE(Start());
    UseQuickComputer();
    NewGame("COMPUTER");
    // The gate is still in scope but has been used already, so it does not hold this worker.
    ASSERT_TRUE(WaitForStepEnd());
    EXPECT_EQ(Document().m_moveCount, 1);
    EXPECT_EQ(g_statusText.Get(), kYourTurn);
}

}  // namespace
