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
// ends at once. A hint is worked out the same way, on a worker of its own with
// its own stop flag, in the player's turn only, so it never runs beside a
// computer turn.
#pragma once

#include <atomic>
#include <functional>
#include <random>
#include <vector>

#include "engine/analysis.h"

#include "flow/background_job.h"
#include "flow/game_state.h"
#include "flow/game_window.h"

class CLarkstonefoldDoc;

class PlayController {
  public:
    // How a computer turn decides, on the worker: the computer at the game's
    // strength (m_level; at the standard level its Think) unless a test
    // installs something else.
    using ThinkFunction = std::function<bool(ComputerPlayer& computer, Board& board)>;
    // How a hint values the player's moves, on the hint's worker; it ends
    // early when control's stop flag is set.
    using HintFunction =
        std::function<std::vector<MoveValue>(const Board& board, const SearchControl& control)>;

    // What a hint may spend.
    static constexpr std::chrono::milliseconds kHintBudget{1000};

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
    bool ComputerTurnRunning() const { return m_turn.Running(); }
    // Ends a running computer turn at once and waits for its worker; what it
    // decided is dropped. Nothing happens when no turn runs.
    void AbandonComputerTurn();

    void SetThinkFunction(ThinkFunction think) { m_think = std::move(think); }

    // Values every legal move of the player's, off the user-interface thread;
    // the window is redrawn when they are known. They stay until the next
    // move, take-back, new game or stop. Any command or click cancels a hint
    // still being worked out.
    void OnHint();
    bool CanHint() const;
    bool HintRunning() const { return m_hintJob.Running(); }
    // The values of the last hint, in A1, A2 .. H8 order; empty when none is
    // shown.
    const std::vector<MoveValue>& Hints() const { return m_hints; }
    // Ends a hint still being worked out and waits for its worker; what it
    // found is dropped. Hints already shown stay.
    void CancelHint();
    void SetHintFunction(HintFunction hint) { m_hintFunction = std::move(hint); }

  private:
    struct TurnResult {
        bool placed = false;
        ComputerPlayer computer;
    };

    void StartComputerTurn();
    // The worker: decides the computer's move under the game-step lock and
    // posts the result.
    void GameStepThreadProc(unsigned turn, Board board, ComputerPlayer computer, int level,
                            std::mt19937::result_type seed);
    // Back on the user-interface thread: the computer's move and what follows.
    void GameStep(unsigned turn, const TurnResult& result);
    void EndGame();
    void RecordPlacedStone(Move square);
    // The record's last entry of the player's, or -1.
    int LastPlayerEntry() const;
    // Cancels a hint and takes the shown one away.
    void ClearHints();

    GameState& m_game;
    CLarkstonefoldDoc& m_document;
    GameWindow& m_window;
    ThinkFunction m_think;
    // The computer's turns, stopped through g_stopRequested.
    BackgroundJob m_turn;
    // Seeds each turn's choice among near-best moves at the weaker levels.
    std::mt19937 m_random{std::random_device{}()};

    HintFunction m_hintFunction;
    std::atomic<bool> m_hintStop{false};
    BackgroundJob m_hintJob{m_hintStop};
    std::vector<MoveValue> m_hints;
};
