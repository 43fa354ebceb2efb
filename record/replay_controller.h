// Record mode: the document's game replayed on the Board one stone per press of
// NEXT or BACK, with the matching row of the move list selected; and taking up
// a record just opened, which goes straight into record mode.
//
// Everything here runs on the user-interface thread, and only while no game
// runs: the record-mode command is unavailable during a game, and a game
// disables BACK and NEXT.
#pragma once

#include "flow/game_state.h"
#include "flow/game_window.h"

class CLarkstonefoldDoc;

class ReplayController {
  public:
    ReplayController(GameState& game, const CLarkstonefoldDoc& document, GameWindow& window);

    // The part of the view's initial update that takes up an opened record:
    // nothing when the record is empty, else its rows and record mode.
    void TakeUpOpenedRecord();
    // The Board back at the starting position for a replay.
    void RewindRecord();
    // Command 32825.
    void OnRecordMode();
    bool CanEnterRecordMode() const;
    void OnNextClicked();
    void OnBackClicked();
    // The position after `stones` entries (clamped to the record), shown as
    // NEXT or BACK would have shown it, with the matching row selected; record
    // mode is entered first when the window is not in it. Nothing happens
    // while a game runs or when the record is empty.
    void GoToPosition(int stones);

  private:
    void EnterRecordMode();
    // Record mode at the position after `position` entries, its row
    // selected, as NEXT reaches it.
    void ShowPosition(int position);
    // The entries the document holds.
    int EntryCount() const;

    GameState& m_game;
    const CLarkstonefoldDoc& m_document;
    GameWindow& m_window;
};
