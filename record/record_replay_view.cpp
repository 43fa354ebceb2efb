// Record mode: the document's game replayed on the view's Board, one stone per
// press of NEXT or BACK, with the matching row of the move list selected; and
// taking up a record just opened, which goes straight into record mode.
//
// Everything here runs on the user-interface thread while no game step does:
// the record-mode command is unavailable during a game and while a stopped
// game's last step winds up, and a game disables BACK and NEXT.
#include <QComboBox>
#include <QPushButton>
#include <QTreeWidget>
#include <algorithm>

#include "app/larkstonefold_view.h"
#include "flow/game_step.h"
#include "flow/shared_state.h"
#include "record/document.h"

namespace {

// The entries the document holds; its count is a public field, and the
// arrays behind it hold no more than their size.
int EntryCount(const CLarkstonefoldDoc& document) {
    return std::clamp(document.m_moveCount, 0, CLarkstonefoldDoc::kMaxEntries);
}

// Selects and focuses row, makes it the anchor of the selection, gives the
// list the keyboard focus and scrolls the row into view.
void SelectMoveRow(QTreeWidget& list, int row) {
    QTreeWidgetItem* item = list.topLevelItem(row);
    if (item == nullptr) {
        return;
    }
    list.setCurrentItem(item, 0, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    list.setFocus(Qt::OtherFocusReason);
    list.scrollToItem(item);
}

// A replay step is allowed only when no game runs on the Board.
bool ReplayAllowed(const CLarkstonefoldView& view) {
    return view.m_recordMode && !view.m_gameRunning && !GameStepRunning();
}

void EnterRecordMode(CLarkstonefoldView& view) {
    view.m_recordMode = true;
    view.RewindRecord();
    g_statusText.Set(" ");
    view.m_replayPos = 0;
    g_modeText.Set("棋譜モード");
    view.UpdateMenuState();
}

}  // namespace

void CLarkstonefoldView::TakeUpOpenedRecord() {
    const CLarkstonefoldDoc& document = *GetDocument();
    const int count = EntryCount(document);
    if (count == 0) {
        return;
    }
    m_firstPlayer = document.m_firstPlayer;
    if (m_firstPlayer == White) {
        m_comboFirstPlayer->setEditText(QStringLiteral("PLAYER"));
    } else if (m_firstPlayer == Black) {
        m_comboFirstPlayer->setEditText(QStringLiteral("COMPUTER"));
    }

    m_listMoves->clear();
    for (int i = 0; i < count; ++i) {
        AddMoveRow(document.m_moveIndex[i], document.m_moveColor[i],
                   Move{document.m_moveX[i], document.m_moveY[i]});
    }
    m_listMoves->scrollToTop();

    m_btnBack->setEnabled(true);
    m_btnNext->setEnabled(true);
    EnterRecordMode(*this);
}

void CLarkstonefoldView::RewindRecord() {
    m_board.m_computerColor = m_firstPlayer;
    m_board.Reset();
    DrawBoard();
    ShowCounts();
}

void CLarkstonefoldView::OnRecordMode() {
    // A stopped game's last step may still be writing to the Board.
    if (m_gameRunning || GameStepRunning()) {
        return;
    }
    m_btnBack->setEnabled(true);
    m_btnNext->setEnabled(true);
    if (EntryCount(*GetDocument()) == 0) {
        return;
    }
    EnterRecordMode(*this);
}

void CLarkstonefoldView::OnUpdateRecordMode(CommandState& state) {
    state.Enable(!m_gameRunning && !GameStepRunning() && m_listMoves != nullptr &&
                 m_listMoves->topLevelItemCount() > 0);
}

void CLarkstonefoldView::OnNextClicked() {
    if (!ReplayAllowed(*this)) {
        return;
    }
    const CLarkstonefoldDoc& document = *GetDocument();
    const int count = EntryCount(document);
    const int position = m_replayPos;
    if (position >= count) {
        SelectMoveRow(*m_listMoves, count - 1);
        return;
    }
    SelectMoveRow(*m_listMoves, position);
    // A pass in the game comes before the stone that follows it; Pass does
    // nothing when the side to move has a move.
    m_board.Pass();
    m_board.PlayMove(Move{document.m_moveX[position], document.m_moveY[position]});
    PlayStoneSound();
    DrawBoard();
    ShowCounts();
    m_replayPos = position + 1;
}

void CLarkstonefoldView::OnBackClicked() {
    if (!ReplayAllowed(*this) || m_replayPos <= 0) {
        return;
    }
    const CLarkstonefoldDoc& document = *GetDocument();
    const int back = m_replayPos - 1;
    m_replayPos = back;
    if (back > 0) {
        SelectMoveRow(*m_listMoves, back - 1);
    }
    m_board.TakeBack();
    // Two stones of one colour in a row: the other side passed between them.
    if (back > 0 && document.m_moveColor[back] == document.m_moveColor[back - 1]) {
        m_board.TakeBack();
    }
    PlayStoneSound();
    DrawBoard();
    ShowCounts();
}
