#include "record/record_replay.h"

bool ApplyRecordEntry(Board& board, const CLarkstonefoldDoc& document, int entry) {
    if (entry < 0 || entry >= document.m_moveCount || entry >= CLarkstonefoldDoc::kMaxEntries) {
        return false;
    }
    // A pass made in the game before this stone was not recorded; it is made
    // now, and refused harmlessly when the side to move has a move.
    board.Pass();
    return board.PlayMove({document.m_moveX[entry], document.m_moveY[entry]});
}

void ReplayRecord(Board& board, const CLarkstonefoldDoc& document) {
    board.m_computerColor = document.m_firstPlayer;
    board.Reset();
    for (int i = 0; i < document.m_moveCount && i < CLarkstonefoldDoc::kMaxEntries; ++i) {
        ApplyRecordEntry(board, document, i);
    }
}
