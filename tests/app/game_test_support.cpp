#include "game_test_support.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QTest>
#include <QThread>
#include <QTreeWidget>
#include <chrono>
#include <thread>

#include "flow/board_geometry.h"
#include "flow/shared_state.h"
#include "ui/command_ids.h"

ThinkingGate::ThinkingGate() {
    SetUserInterfaceWakeUp([this] {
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
        m_changed.wait_for(lock, std::chrono::minutes(1), [this] { return m_released; });
    });
}

ThinkingGate::~ThinkingGate() {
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
    const int half = board_geometry::kPitch / 2;
    return QPoint(board_geometry::SquareStart(square.x) + half,
                  board_geometry::SquareStart(square.y) + half);
}

void GameWindowTest::SetUp() {
    ASSERT_TRUE(Start());
}

void GameWindowTest::TearDown() {
    m_app.reset();
    EXPECT_FALSE(g_gameStepLock.IsLocked());
}

bool GameWindowTest::Start(const CommandLineInfo& commandLine) {
    m_app.reset();
    m_app = StartApplication(commandLine);
    return m_app != nullptr;
}

void GameWindowTest::UseQuickComputer() {
    Controller().Game().m_computer.m_midgameDepth = 1;
    Controller().Game().m_computer.m_wldFromMove = 61;
    Controller().Game().m_computer.m_perfectFromMove = 61;
}

void GameWindowTest::NewGame(const QString& firstPlayer) {
    View().m_comboFirstPlayer->setEditText(firstPlayer);
    Frame().OnCommand(ID_GAME_NEW);
}

void GameWindowTest::Click(Move square) {
    QTest::mouseClick(&View(), Qt::LeftButton, Qt::NoModifier, SquareCenter(square));
}

bool GameWindowTest::WaitForTurnEnd() {
    return ProcessEventsUntil([this] { return !Controller().Play().ComputerTurnRunning(); });
}

void GameWindowTest::PlayToTheEnd() {
    for (int turn = 0; turn <= 60; ++turn) {
        ASSERT_TRUE(WaitForTurnEnd());
        if (!Controller().Game().m_gameRunning) {
            return;
        }
        const Board& board = Controller().Game().m_board;
        ASSERT_EQ(board.m_sideToMove, -board.m_computerColor) << "not the player's turn";
        const std::vector<Move>& moves = board.m_legalMoves[board.m_moveNumber];
        ASSERT_FALSE(moves.empty()) << board.ToText();
        Click(moves.front());
    }
    FAIL() << "the game did not end";
}

bool GameWindowTest::CommandEnabled(int id) const {
    CommandState state(id);
    Frame().UpdateCommand(id, state);
    return state.IsEnabled();
}

bool GameWindowTest::FileMenuEnabled() const {
    return Frame().menuBar()->actions().front()->isEnabled();
}

QStringList GameWindowTest::Counts() const {
    return {View().m_editMoveCount->text(), View().m_editBlackCount->text(),
            View().m_editWhiteCount->text()};
}

int GameWindowTest::ListRows() const {
    return View().m_listMoves->topLevelItemCount();
}

int GameWindowTest::SelectedRow() const {
    const QList<QTreeWidgetItem*> selected = View().m_listMoves->selectedItems();
    if (selected.size() != 1) {
        return -1;
    }
    return View().m_listMoves->indexOfTopLevelItem(selected.front());
}
