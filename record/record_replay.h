// Replaying a record on a Board the way the NEXT button does: before each
// entry a pass (taken only when the side to move has no move), then the
// entry's square if it is legal. The colour stored in an entry is not
// consulted; the Board decides whose move it is.
#pragma once

#include "board/board.h"
#include "record/document.h"

// Applies entry `entry` of document to board. True when a stone was placed;
// false when the square was not legal there (the board may still have passed)
// or there is no such entry (the board is untouched).
bool ApplyRecordEntry(Board& board, const CLarkstonefoldDoc& document, int entry);

// The starting position with the record's first player as the computer's
// colour, then every entry applied in order.
void ReplayRecord(Board& board, const CLarkstonefoldDoc& document);
