// The play controller: a game between the player and the computer. It starts
// a game, takes the player's clicks, runs the computer's turns, announces
// passes and the end, and stops a game on request; the window only shows what
// it is told (GameWindow).
//
// Threads. The user-interface thread owns everything here: the GameState, the
// record and the window. A computer turn searches on a worker thread of its
// own, on copies of the Board and of the computer player taken when the turn
// starts; besides those copies the worker touches only the stop flag and the
// status text (its progress), and when it has decided it posts the result
// back. The user-interface thread then plays the move on the Board and applies
// every effect of the step in order. So the worker never waits for the window,
// and a stop or a close sets the flag and simply waits for the worker, which
// ends at once.
#pragma once

#include <functional>
#include <thread>

#include "flow/game_state.h"
#include "flow/game_window.h"

class CLarkstonefoldDoc;

class PlayController {
  public:
    // How a computer turn decides, on the worker: the computer player's Think
    // unless a test installs something else.
    using ThinkFunction = std::function<bool(ComputerPlayer& computer, Board& board)>;

    PlayController(GameState& game, CLarkstonefoldDoc& document, GameWindow& window);
    // Stops a running computer turn and waits for its worker.
    ~PlayController();
    PlayController(const PlayController&) = delete;
    PlayController& operator=(const PlayController&) = delete;

    // Command 32779: a new game, first player from the first-player box.
    void OnNewGame();
    bool CanStartNewGame() const { return !m_game.m_gameRunning; }
    // A left click at (px, py) on the board picture: the player's move.
    void OnLButtonDown(int px, int py);
    // Command 32811: stops the game once the player confirms.
    void OnStopGame();
    bool CanStopGame() const { return m_game.m_gameRunning; }
    // Greys the File popup and the first-player box while a game runs.
    void UpdateMenuState();

    // Takes back the player's last stone and everything after it (the
    // computer's replies and any passes), in the player's turn or after the
    // game has ended, which it takes up again.
    void OnTakeBack();
    bool CanTakeBack() const;

    // From the start of a computer turn until its result has been applied
    // (or the turn abandoned).
    bool ComputerTurnRunning() const { return m_turnRunning; }
    // Ends a running computer turn at once and waits for its worker; what it
    // decided is dropped. Nothing happens when no turn runs.
    void AbandonComputerTurn();

    void SetThinkFunction(ThinkFunction think) { m_think = std::move(think); }

  private:
    struct TurnResult {
        bool placed = false;
        ComputerPlayer computer;
    };

    void StartComputerTurn();
    // The worker: decides the computer's move under the game-step lock and
    // posts the result.
    void GameStepThreadProc(unsigned turn, Board board, ComputerPlayer computer);
    // Back on the user-interface thread: the computer's move and what follows.
    void GameStep(unsigned turn, const TurnResult& result);
    void EndGame();
    void RecordPlacedStone(Move square);
    // The record's last entry of the player's, or -1.
    int LastPlayerEntry() const;

    GameState& m_game;
    CLarkstonefoldDoc& m_document;
    GameWindow& m_window;
    ThinkFunction m_think;
    std::thread m_worker;
    // Numbers the computer turns; a result of any but the current one is
    // dropped.
    unsigned m_turn = 0;
    bool m_turnRunning = false;
};
