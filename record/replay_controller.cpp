#include "record/replay_controller.h"

#include <algorithm>

#include "flow/shared_state.h"
#include "record/document.h"
#include "record/record_replay.h"

ReplayController::ReplayController(GameState& game, const CLarkstonefoldDoc& document,
                                   GameWindow& window)
    : m_game(game), m_document(document), m_window(window) {}

int ReplayController::EntryCount() const {
    // The count is a public field read from a file; the arrays behind it hold
    // no more than their size.
    return std::clamp(m_document.m_moveCount, 0, CLarkstonefoldDoc::kMaxEntries);
}

void ReplayController::TakeUpOpenedRecord() {
    const int count = EntryCount();
    if (count == 0) {
        return;
    }
    m_game.m_firstPlayer = m_document.m_firstPlayer;
    if (m_game.m_firstPlayer == White) {
        m_window.SetFirstPlayerText("PLAYER");
    } else if (m_game.m_firstPlayer == Black) {
        m_window.SetFirstPlayerText("COMPUTER");
    }
    m_window.DeleteAllMoveRows();
    for (int i = 0; i < count; ++i) {
        m_window.AddMoveRow(m_document.m_moveIndex[i], m_document.m_moveColor[i],
                            Move{m_document.m_moveX[i], m_document.m_moveY[i]});
    }
    m_window.ScrollMoveListToTop();
    m_window.EnableReplayButtons(true);
    EnterRecordMode();
}

void ReplayController::RewindRecord() {
    m_game.m_board.m_computerColor = m_game.m_firstPlayer;
    m_game.m_board.Reset();
    m_window.DrawBoard();
    m_window.ShowCounts();
}

void ReplayController::OnRecordMode() {
    if (m_game.m_gameRunning) {
        return;
    }
    m_window.EnableReplayButtons(true);
    if (EntryCount() == 0) {
        return;
    }
    EnterRecordMode();
}

bool ReplayController::CanEnterRecordMode() const {
    return !m_game.m_gameRunning && m_window.MoveRowCount() > 0;
}

void ReplayController::EnterRecordMode() {
    m_game.m_recordMode = true;
    m_game.m_replaying = true;
    m_game.m_gameEnded = false;
    RewindRecord();
    g_statusText.Set(" ");
    m_game.m_replayPos = 0;
    g_modeText.Set("棋譜モード");
    UpdateMenuState(m_game.m_gameRunning, m_window);
    WakeUserInterface();
}

void ReplayController::OnNextClicked() {
    if (!m_game.m_recordMode || m_game.m_gameRunning) {
        return;
    }
    const int count = EntryCount();
    const int position = m_game.m_replayPos;
    if (position >= count) {
        m_window.SelectMoveRow(count - 1);
        return;
    }
    m_window.SelectMoveRow(position);
    ApplyRecordEntry(m_game.m_board, m_document, position);
    m_window.PlayStoneSound();
    m_window.DrawBoard();
    m_window.ShowCounts();
    m_game.m_replayPos = position + 1;
}

void ReplayController::OnBackClicked() {
    if (!m_game.m_recordMode || m_game.m_gameRunning || m_game.m_replayPos <= 0) {
        return;
    }
    ShowPosition(m_game.m_replayPos - 1);
}

void ReplayController::GoToPosition(int stones) {
    const int count = EntryCount();
    if (m_game.m_gameRunning || count == 0) {
        return;
    }
    if (!m_game.m_recordMode || !m_game.m_replaying) {
        OnRecordMode();
    }
    ShowPosition(std::clamp(stones, 0, count));
}

void ReplayController::ShowPosition(int position) {
    m_game.m_replayPos = position;
    if (position > 0) {
        m_window.SelectMoveRow(position - 1);
    }
    // The entries before it played again from the start: the position NEXT
    // shows after as many presses. Undoing the last half-move instead would,
    // after an entry NEXT skipped (off the board, not legal, or two of one
    // colour that were no pass), show a position NEXT never showed.
    Board& board = m_game.m_board;
    board.m_computerColor = m_game.m_firstPlayer;
    board.Reset();
    for (int entry = 0; entry < position; ++entry) {
        ApplyRecordEntry(board, m_document, entry);
    }
    m_window.PlayStoneSound();
    m_window.DrawBoard();
    m_window.ShowCounts();
}
