/*
 * Runs the real application inside the test process and drives it from the user interface thread:
 * the fixture starts it, feeds it clicks and commands through its handlers, and processes events
 * until the computer's worker has finished. The worker's step posts work to that thread, so waits
 * go through one polling loop instead of blocking. The recorder and the gate each install a
 * process-wide callback and take it out when destroyed; the status text, mode text and stop flag
 * are process-wide too, so each start resets them.
 */
#include "gameflow_test_support.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QSettings>
#include <QThread>
#include <QTreeWidget>
#include <chrono>
#include <thread>

#include "app/resource_ids.h"
#include "flow/game_step.h"
#include "flow/shared_state.h"

MessageRecorder::MessageRecorder() {
    m_previous = SetMessageFunction(
        [this](const std::string& text, MessageIcon icon, MessageButtons buttons) {
            const bool onUserInterfaceThread = QThread::currentThread() == qApp->thread();
            m_messages.push_back({text, icon, buttons, onUserInterfaceThread});
            return m_answer;
        });
}

MessageRecorder::~MessageRecorder() {
    SetMessageFunction(m_previous);
}

std::vector<std::string> MessageRecorder::Texts() const {
    std::vector<std::string> texts;
    for (const RecordedMessage& message : m_messages) {
        texts.push_back(message.text);
    }
    return texts;
}

ThinkingGate::ThinkingGate() {
    SetUserInterfaceWakeUp([this] {
        // The thread that processes events must pass, or nobody would be left to release the gate.
        if (QThread::currentThread() == qApp->thread()) {
            return;
        }
        if (g_statusText.Get().rfind("コンピュータ思考中", 0) != 0) {
            return;
        }
        std::unique_lock lock(m_mutex);
        if (m_reached) {
            return;
        }
        m_reached = true;
        m_changed.notify_all();
        // The wait gives up m_mutex, so Release() can take it; if Release() came first, the
        // predicate is already true and the worker is not held.
        m_changed.wait_for(lock, std::chrono::minutes(1), [this] { return m_released; });
    });
}

ThinkingGate::~ThinkingGate() {
    // Lets a held worker go before the hook is removed, so a test that ends early does not leave
    // it waiting out the minute.
    Release();
    SetUserInterfaceWakeUp({});
}

bool ThinkingGate::WaitUntilReached() {
    return ProcessEventsUntil([this] {
        std::lock_guard lock(m_mutex);
        return m_reached;
    });
}

void ThinkingGate::Release() {
    std::lock_guard lock(m_mutex);
    m_released = true;
    m_changed.notify_all();
}

bool ProcessEventsUntil(const std::function<bool()>& done, int timeoutSeconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        QApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // What the step posted last (the menu state, the pictures) runs too.
    QApplication::processEvents();
    return true;
}

QPoint SquareCenter(Move square) {
    // Squares are 48 pixels wide and the first begins at 24, so A1 gives (48, 48) and H8 gives 24
    // + 336 + 24 = 384 both ways.
    return QPoint(24 + 48 * (square.x - 1) + 24, 24 + 48 * (square.y - 1) + 24);
}

std::string SwapColours(const std::string& position) {
    std::string swapped = position;
    // The else keeps a changed letter from being changed back. The side letter at the end is
    // swapped as well.
    for (char& c : swapped) {
        if (c == 'X') {
            c = 'O';
        } else if (c == 'O') {
            c = 'X';
        }
    }
    return swapped;
}

void GameFlowTest::SetUp() {
    ASSERT_TRUE(m_settingsFolder.isValid());
    // The path only affects QSettings objects created later, so it has to be set before the
    // application starts.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_settingsFolder.path());
    ASSERT_TRUE(Start());
}

void GameFlowTest::TearDown() {
    m_app.reset();
    EXPECT_FALSE(GameStepRunning());
}

bool GameFlowTest::Start(const CommandLineInfo& commandLine) {
    // The old application goes first, so nothing it writes while ending can remain in the globals
    // reset below.
    m_app.reset();
    g_statusText.Set("");
    g_modeText.Set("");
    g_stopRequested = false;
    m_app = std::make_unique<CLarkstonefoldApp>();
    if (!m_app->InitInstance(commandLine)) {
        return false;
    }
    QApplication::processEvents();
    return true;
}

void GameFlowTest::UseQuickComputer() {
    // A game has at most 60 moves, so a threshold of 61 is never reached. The view belongs to the
    // current application: call this again after Start().
    View().m_computer.m_midgameDepth = 1;
    View().m_computer.m_wldFromMove = 61;
    View().m_computer.m_perfectFromMove = 61;
}

void GameFlowTest::NewGame(const QString& firstPlayer) {
    View().m_comboFirstPlayer->setEditText(firstPlayer);
    Frame().OnCommand(ID_GAME_NEW);
}

void GameFlowTest::Click(Move square) {
    const QPoint point = SquareCenter(square);
    View().OnLButtonDown(point.x(), point.y());
}

bool GameFlowTest::WaitForStepEnd() {
    return ProcessEventsUntil([] { return !GameStepRunning(); });
}

void GameFlowTest::SetUpGame(const std::string& position, int computerColor) {
    // OnNewGame() does nothing while a step runs, so the step has to end first.
    ASSERT_TRUE(WaitForStepEnd());
    CLarkstonefoldView& view = View();
    // The handler itself: the command is unavailable while a game runs.
    view.m_comboFirstPlayer->setEditText(QStringLiteral("PLAYER"));
    view.OnNewGame();
    view.m_firstPlayer = computerColor;
    view.m_board.m_computerColor = computerColor;
    std::string error;
    ASSERT_TRUE(view.m_board.SetUpFromText(position, error)) << error;
    view.DrawBoard();
    view.ShowCounts();
}

void GameFlowTest::PlayToTheEnd() {
    // At most 60 clicks can fill the board; the extra round only sees the end.
    for (int turn = 0; turn <= 60; ++turn) {
        ASSERT_TRUE(WaitForStepEnd());
        if (!View().m_gameRunning) {
            return;
        }
        const Board& board = View().m_board;
        ASSERT_EQ(board.m_sideToMove, -board.m_computerColor) << "not the player's turn";
        const std::vector<Move>& moves = board.m_legalMoves[board.m_moveNumber];
        ASSERT_FALSE(moves.empty()) << board.ToText();
        Click(moves.front());
    }
    FAIL() << "the game did not end";
}

bool GameFlowTest::CommandEnabled(int id) const {
    CommandState state(id);
    Frame().UpdateCommand(id, state);
    return state.IsEnabled();
}

bool GameFlowTest::FileMenuEnabled() const {
    return Frame().menuBar()->actions().front()->isEnabled();
}

QStringList GameFlowTest::Counts() const {
    return {View().m_editMoveCount->text(), View().m_editBlackCount->text(),
            View().m_editWhiteCount->text()};
}

int GameFlowTest::ListRows() const {
    return View().m_listMoves->topLevelItemCount();
}

int GameFlowTest::SelectedRow() const {
    const QList<QTreeWidgetItem*> selected = View().m_listMoves->selectedItems();
    if (selected.size() != 1) {
        return -1;
    }
    return View().m_listMoves->indexOfTopLevelItem(selected.front());
}

QStringList GameFlowTest::Row(int row) const {
    QStringList texts;
    const QTreeWidgetItem* item = View().m_listMoves->topLevelItem(row);
    // A row out of range gives a null item and so an empty list.
    for (int column = 0; item != nullptr && column < 4; ++column) {
        texts.append(item->text(column));
    }
    return texts;
}
