// Placeholders for the game flow and record replay handlers of the view, so
// the window builds and runs before they exist. The game-flow and replay
// files replace this whole file.
#include "app/larkstonefold_view.h"

void CLarkstonefoldView::OnNewGame() {}

void CLarkstonefoldView::OnUpdateNewGame(CommandState& state) {
    state.Enable(!m_gameRunning);
}

void CLarkstonefoldView::OnLButtonDown(int, int) {}

void CLarkstonefoldView::OnStopGame() {}

void CLarkstonefoldView::OnUpdateStopGame(CommandState& state) {
    state.Enable(m_gameRunning);
}

unsigned CLarkstonefoldView::GameStepThreadProc(CLarkstonefoldView*) {
    return 0;
}

void CLarkstonefoldView::GameStep() {}

void CLarkstonefoldView::UpdateMenuState() {
    EnableFileMenu(!m_gameRunning);
}

void CLarkstonefoldView::OnRecordMode() {}

void CLarkstonefoldView::OnUpdateRecordMode(CommandState& state) {
    state.Enable(false);
}

void CLarkstonefoldView::OnNextClicked() {}

void CLarkstonefoldView::OnBackClicked() {}

void CLarkstonefoldView::RewindRecord() {}

void CLarkstonefoldView::TakeUpOpenedRecord() {}

void CLarkstonefoldView::WaitForRunningStep() {}
