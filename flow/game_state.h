// What a game and its replay share: the Board on which both happen, the
// computer, who moves first, and whether a game runs or a record is being
// replayed. Owned by the form view; only the user-interface thread touches it
// (a computer turn searches copies, see play_controller.h).
#pragma once

#include "board/board.h"
#include "engine/computer_player.h"
#include "engine/fast/engine.h"

struct GameState {
    Board m_board;
    ComputerPlayer m_computer;
    // What the computer's turns and the hints search with, one at a time, on
    // every core.
    fast::Engine m_engine{fast::Engine::kDefaultTableBytes, fast::HardwareThreads()};
    // The computer's colour: White (-1) when the player moves first, Black (1)
    // when the computer does.
    int m_firstPlayer = White;
    // From a new game until it ends or is stopped.
    bool m_gameRunning = false;
    // Set whenever record mode is entered; nothing clears it.
    bool m_recordMode = false;
    // In record mode, the number of record entries played on the Board.
    int m_replayPos = 0;
    // The Board shows the record at m_replayPos (record mode entered and no
    // game started since).
    bool m_replaying = false;
    // The game on the Board has ended and is still there to be taken up again
    // by a take-back; a new game or record mode puts it away.
    bool m_gameEnded = false;
    // The computer's strength, 1 to 6; 4 is the game's own computer.
    int m_level = 4;
};
