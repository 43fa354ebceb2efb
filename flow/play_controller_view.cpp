// The play controller: a game between the player and the computer inside the
// form view. The player's stones arrive as clicks on the user-interface
// thread; each computer turn runs on a worker thread of its own, which holds
// g_gameStepLock for the whole turn and hands every effect on the widgets back
// to the user-interface thread in order, waiting for each one (a message box
// until it is answered).
//
// A game is stopped, or the window closed, by the user-interface thread while
// the worker may still be searching. The worker decides at one point, right
// after the search, whether its turn still counts; a turn that does not places
// no stone, since a search cut short says nothing about the position.
#include <QComboBox>
#include <QCoreApplication>
#include <QPushButton>
#include <QTreeWidget>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "app/larkstonefold_view.h"
#include "app/user_interface_thread.h"
#include "flow/game_step.h"
#include "flow/message.h"
#include "flow/shared_state.h"
#include "record/document.h"

namespace {

constexpr const char* kYourTurnText = "あなたの手番...";
constexpr const char* kGameOverText = "ゲーム終了...";
constexpr const char* kGameOverMessage = "ゲーム終了    ";
constexpr const char* kStopQuestion = "ゲームを中止します。    ";
constexpr const char* kPlayModeText = "プレイモード";
constexpr const char* kBlankText = " ";

constexpr int kBoardMargin = 24;
constexpr int kSquarePixels = 48;

// See GameStepRunning.
std::atomic<bool> g_stepActive{false};
// Set while the window waits for a step to end before it goes: the step then
// ends as quietly as a stopped one, whatever the game's state.
std::atomic<bool> g_closing{false};

const char* PassMessage(int color) {
    return color == White ? "白石はパスします。    " : "黒石はパスします。    ";
}

// Shown by the user-interface thread; a worker waits here for the answer.
void ShowStepMessage(CLarkstonefoldView& view, const char* text) {
    view.RunOnUserInterfaceThread([text] { ShowMessage(text, MessageIcon::Information); });
}

void SetStatusText(const char* text) {
    g_statusText.Set(text);
    WakeUserInterface();
}

// The stone just placed, by either side, with the Board already advanced.
void RecordPlacedStone(CLarkstonefoldView& view, Move square) {
    const int moveIndex = view.m_board.m_moveNumber - 1;
    const int color = -view.m_board.m_sideToMove;
    view.GetDocument()->AddMove(view.m_firstPlayer, moveIndex, color, square.x, square.y);
    view.AddMoveRow(moveIndex, color, square);
}

// Whether the running turn no longer counts: the game was stopped, or the
// window is closing.
bool TurnAbandoned(const CLarkstonefoldView& view) {
    return !view.m_gameRunning.load() || g_closing.load();
}

void EndGame(CLarkstonefoldView& view) {
    ShowStepMessage(view, kGameOverMessage);
    view.m_gameRunning = false;
    g_statusText.Set(kGameOverText);
    g_modeText.Set(kBlankText);
    view.UpdateMenuState();
    WakeUserInterface();
}

// Starts the computer's turn on a worker thread; dropped when a turn is
// already under way.
void StartGameStep(CLarkstonefoldView& view) {
    bool idle = false;
    if (!g_stepActive.compare_exchange_strong(idle, true)) {
        return;
    }
    // The last worker has finished its step and at most not yet returned
    // from posting its end, so this join is immediate.
    if (view.m_gameStepThread.joinable()) {
        view.m_gameStepThread.join();
    }
    // Ready before the worker exists, so that a stop at any moment of the
    // turn ends its search.
    g_stopRequested = false;
    view.m_computer.m_control.stop = &g_stopRequested;
    view.m_computer.m_control.candidate = [](const std::string& text) {
        SetStatusText(text.c_str());
    };
    view.m_computer.m_control.finished = [] { SetStatusText(kYourTurnText); };
    view.m_gameStepThread = std::thread([&view] {
        CLarkstonefoldView::GameStepThreadProc(&view);
        // The step counts as running until the user-interface thread has
        // taken note of its end, so that what it kept greyed is enabled in
        // the same pass. The view waits for this before it goes.
        PostToUserInterfaceThread(&view, [&view] {
            g_stepActive = false;
            view.UpdateMenuState();
        });
    });
}

}  // namespace

bool GameStepRunning() {
    return g_stepActive.load() || g_gameStepLock.IsLocked();
}

void CLarkstonefoldView::OnNewGame() {
    // The stopped game's last step still owns the Board, the record and the
    // list until it has ended.
    if (GameStepRunning()) {
        return;
    }
    m_gameRunning = true;
    m_btnBack->setEnabled(false);
    m_btnNext->setEnabled(false);

    const QString firstPlayer = m_comboFirstPlayer->currentText();
    if (firstPlayer == QStringLiteral("PLAYER")) {
        m_firstPlayer = White;
    } else if (firstPlayer == QStringLiteral("COMPUTER")) {
        m_firstPlayer = Black;
    }
    m_board.m_computerColor = m_firstPlayer;
    m_board.Reset();

    DrawBoard();
    ShowCounts();
    m_listMoves->clear();
    UpdateMenuState();
    GetDocument()->DeleteContents();
    g_modeText.Set(kPlayModeText);

    if (m_firstPlayer == Black) {
        StartGameStep(*this);
    } else {
        g_statusText.Set(kYourTurnText);
    }
    WakeUserInterface();
}

void CLarkstonefoldView::OnUpdateNewGame(CommandState& state) {
    state.Enable(!m_gameRunning && !GameStepRunning());
}

void CLarkstonefoldView::OnLButtonDown(int px, int py) {
    if (!m_gameRunning || GameStepRunning()) {
        return;
    }
    if (m_board.m_sideToMove != -m_board.m_computerColor) {
        return;
    }
    const int u = px - kBoardMargin;
    const int v = py - kBoardMargin;
    constexpr int kLast = 8 * kSquarePixels - 1;
    if (u < 0 || u > kLast || v < 0 || v > kLast) {
        return;
    }
    const Move square{u / kSquarePixels + 1, v / kSquarePixels + 1};
    if (!m_board.PlayMove(square)) {
        return;
    }
    DrawBoard();
    ShowCounts();
    RecordPlacedStone(*this, square);
    StartGameStep(*this);
}

void CLarkstonefoldView::OnStopGame() {
    if (ShowMessage(kStopQuestion, MessageIcon::Question, MessageButtons::OkCancel) !=
        MessageAnswer::Ok) {
        return;
    }
    // The game may have ended while the question was open.
    if (!m_gameRunning) {
        return;
    }
    g_stopRequested = true;
    m_gameRunning = false;
    g_statusText.Set(kBlankText);
    g_modeText.Set(kBlankText);
    UpdateMenuState();
    WakeUserInterface();
}

void CLarkstonefoldView::OnUpdateStopGame(CommandState& state) {
    state.Enable(m_gameRunning);
}

unsigned CLarkstonefoldView::GameStepThreadProc(CLarkstonefoldView* view) {
    if (g_gameStepLock.IsLocked()) {
        return 0;
    }
    g_gameStepLock.Lock();
    view->WaitForPaintsReadingBoard();
    view->GameStep();
    g_gameStepLock.Unlock();
    return 0;
}

void CLarkstonefoldView::GameStep() {
    const std::size_t halfMovesBefore = m_board.m_history.size();
    const bool placed = m_computer.Think(m_board);

    if (TurnAbandoned(*this)) {
        // Whatever the cut-short search chose, stone or pass, is undone, and
        // the status text the search wrote gives way to the stop's again.
        if (m_board.m_history.size() > halfMovesBefore) {
            m_board.TakeBack();
        }
        if (!m_gameRunning) {
            SetStatusText(kBlankText);
        }
        return;
    }

    if (!placed) {
        if (m_board.IsGameOver()) {
            EndGame(*this);
            return;
        }
        // Think has passed for the computer.
        ShowStepMessage(*this, PassMessage(m_firstPlayer));
        SetStatusText(kYourTurnText);
        return;
    }

    PlayStoneSound();
    DrawBoard();
    ShowCounts();
    RecordPlacedStone(*this, m_computer.m_chosenMove);
    // A stop that came after the search leaves the stone, which the search
    // chose in full, but nothing more happens in a game that no longer runs.
    if (TurnAbandoned(*this)) {
        return;
    }
    if (m_board.IsGameOver()) {
        EndGame(*this);
        return;
    }
    if (m_board.Pass()) {
        ShowStepMessage(*this, PassMessage(-m_firstPlayer));
        GameStep();
        if (TurnAbandoned(*this)) {
            return;
        }
    }
    SetStatusText(kYourTurnText);
}

void CLarkstonefoldView::UpdateMenuState() {
    // Greyed also while a stopped game's last step winds up: New, Open and a
    // new game would otherwise reset what the step still writes to.
    const bool available = !m_gameRunning && !GameStepRunning();
    RunOnUserInterfaceThread([this, available] {
        EnableFileMenu(available);
        if (m_comboFirstPlayer != nullptr) {
            m_comboFirstPlayer->setEnabled(available);
        }
    });
    WakeUserInterface();
}

void CLarkstonefoldView::WaitForRunningStep() {
    if (!GameStepRunning()) {
        if (m_gameStepThread.joinable()) {
            m_gameStepThread.join();
        }
        return;
    }
    g_closing = true;
    g_stopRequested = true;
    while (GameStepRunning()) {
        // The step hands its effects to this thread and waits for them.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (m_gameStepThread.joinable()) {
        m_gameStepThread.join();
    }
    g_closing = false;
}
