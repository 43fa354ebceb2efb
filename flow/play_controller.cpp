#include "flow/play_controller.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/strength.h"
#include "flow/board_geometry.h"
#include "flow/shared_state.h"
#include "record/document.h"

namespace {

constexpr const char* kYourTurnText = "あなたの手番...";
constexpr const char* kGameOverText = "ゲーム終了...";
constexpr const char* kGameOverMessage = "ゲーム終了    ";
constexpr const char* kStopQuestion = "ゲームを中止します。    ";
constexpr const char* kPlayModeText = "プレイモード";
constexpr const char* kBlankText = " ";

const char* PassMessage(int color) {
    return color == White ? "白石はパスします。    " : "黒石はパスします。    ";
}

void SetStatusText(const std::string& text) {
    g_statusText.Set(text);
    WakeUserInterface();
}

// The computer of a game stops on g_stopRequested and shows its progress in
// the first status pane.
SearchControl GameSearchControl() {
    SearchControl control;
    control.stop = &g_stopRequested;
    control.candidate = [](const std::string& text) { SetStatusText(text); };
    control.finished = [] { SetStatusText(kYourTurnText); };
    return control;
}

}  // namespace

PlayController::PlayController(GameState& game, CLarkstonefoldDoc& document, GameWindow& window)
    : m_game(game),
      m_document(document),
      m_window(window),
      m_turn(g_stopRequested),
      m_hintFunction([this](const Board& board, const SearchControl& control) {
          return EvaluateMoves(m_game.m_engine, board, kHintBudget, control);
      }) {}

PlayController::~PlayController() {
    CancelHint();
    AbandonComputerTurn();
}

void PlayController::OnNewGame() {
    // Only a caller that bypasses the greyed command gets here mid-turn.
    AbandonComputerTurn();
    ClearHints();
    m_game.m_gameRunning = true;
    m_game.m_gameEnded = false;
    m_game.m_replaying = false;
    m_window.EnableReplayButtons(false);

    const std::string firstPlayer = m_window.FirstPlayerText();
    if (firstPlayer == "PLAYER") {
        m_game.m_firstPlayer = White;
    } else if (firstPlayer == "COMPUTER") {
        m_game.m_firstPlayer = Black;
    }
    m_game.m_board.m_computerColor = m_game.m_firstPlayer;
    m_game.m_board.Reset();

    m_window.DrawBoard();
    m_window.ShowCounts();
    m_window.DeleteAllMoveRows();
    UpdateMenuState();
    // Emptied, and no longer the file it was opened from or saved to: a new
    // game's first save asks for a name, so it can never overwrite that file.
    m_document.OnNewDocument();
    g_modeText.Set(kPlayModeText);

    if (m_game.m_firstPlayer == Black) {
        StartComputerTurn();
    } else {
        g_statusText.Set(kYourTurnText);
    }
    WakeUserInterface();
}

void PlayController::OnLButtonDown(int px, int py) {
    CancelHint();
    if (!m_game.m_gameRunning || m_turn.Running()) {
        return;
    }
    Board& board = m_game.m_board;
    if (board.m_sideToMove != -board.m_computerColor) {
        return;
    }
    const std::optional<Move> square = board_geometry::SquareAt(px, py);
    if (!square || !board.PlayMove(*square)) {
        return;
    }
    m_hints.clear();
    m_window.DrawBoard();
    m_window.ShowCounts();
    RecordPlacedStone(*square);
    StartComputerTurn();
}

void PlayController::OnStopGame() {
    CancelHint();
    if (m_window.Message(kStopQuestion, MessageIcon::Question, MessageButtons::OkCancel) !=
        MessageAnswer::Ok) {
        return;
    }
    // The game may have ended while the question was open.
    if (!m_game.m_gameRunning) {
        return;
    }
    g_stopRequested = true;
    // A stopped turn places no stone: a search cut short says nothing about
    // the position.
    AbandonComputerTurn();
    CancelHint();
    m_hints.clear();
    m_game.m_gameRunning = false;
    // Drawn once more now that no game runs: what is shown over the board
    // for the player's turn (the hints, the legal-move marks) goes with it.
    m_window.DrawBoard();
    g_statusText.Set(kBlankText);
    g_modeText.Set(kBlankText);
    UpdateMenuState();
    WakeUserInterface();
}

bool PlayController::CanTakeBack() const {
    if (m_turn.Running() || !(m_game.m_gameRunning || m_game.m_gameEnded)) {
        return false;
    }
    const Board& board = m_game.m_board;
    if (m_game.m_gameRunning && board.m_sideToMove != -board.m_computerColor) {
        return false;
    }
    return LastPlayerEntry() >= 0;
}

int PlayController::LastPlayerEntry() const {
    const int player = -m_game.m_firstPlayer;
    for (int i = std::min(m_document.m_moveCount, CLarkstonefoldDoc::kMaxEntries) - 1; i >= 0;
         --i) {
        if (m_document.m_moveColor[i] == player) {
            return i;
        }
    }
    return -1;
}

void PlayController::OnTakeBack() {
    CancelHint();
    if (!CanTakeBack()) {
        return;
    }
    m_hints.clear();
    const int entry = LastPlayerEntry();
    // Every stone from that entry on comes off, with the passes among them.
    Board& board = m_game.m_board;
    const int stonesBefore = board.m_moveNumber - (m_document.m_moveCount - entry);
    while (board.m_moveNumber > stonesBefore && board.TakeBack()) {
    }
    m_document.RemoveMovesFrom(entry);
    m_window.DeleteMoveRowsFrom(entry);
    m_window.DrawBoard();
    m_window.ShowCounts();
    if (!m_game.m_gameRunning) {
        m_game.m_gameRunning = true;
        m_game.m_gameEnded = false;
        g_modeText.Set(kPlayModeText);
        UpdateMenuState();
    }
    SetStatusText(kYourTurnText);
}

void PlayController::UpdateMenuState() {
    ::UpdateMenuState(m_game.m_gameRunning, m_window);
}

void PlayController::AbandonComputerTurn() {
    m_turn.Cancel();
}

void PlayController::StartComputerTurn() {
    ComputerPlayer computer = m_game.m_computer;
    computer.m_control = GameSearchControl();
    computer.m_engine = &m_game.m_engine;
    // The job readies the stop flag before the worker exists, so that a stop
    // at any moment of the turn ends its search.
    m_turn.Start([this, board = m_game.m_board, computer = std::move(computer),
                  level = m_game.m_level, seed = m_random()](unsigned turn) mutable {
        GameStepThreadProc(turn, std::move(board), std::move(computer), level, seed);
    });
}

void PlayController::GameStepThreadProc(unsigned turn, Board board, ComputerPlayer computer,
                                        int level, std::mt19937::result_type seed) {
    // A step is already running: this one is dropped. (The controller starts
    // a worker only when the last one is done, so this never happens.)
    if (g_gameStepLock.IsLocked()) {
        return;
    }
    g_gameStepLock.Lock();
    TurnResult result;
    if (m_think) {
        result.placed = m_think(computer, board);
    } else {
        std::mt19937 random(seed);
        result.placed = ThinkAtLevel(computer, board, level, random);
    }
    result.computer = std::move(computer);
    g_gameStepLock.Unlock();
    m_window.Post([this, turn, result = std::move(result)] { GameStep(turn, result); });
}

void PlayController::GameStep(unsigned turn, const TurnResult& result) {
    if (!m_turn.Finish(turn)) {
        return;
    }

    ComputerPlayer& computer = m_game.m_computer;
    computer.m_chosenMove = result.computer.m_chosenMove;

    Board& board = m_game.m_board;
    if (!result.placed) {
        // The computer had no move: it passes, unless the game is over.
        board.Pass();
        if (board.IsGameOver()) {
            EndGame();
            return;
        }
        m_window.Message(PassMessage(m_game.m_firstPlayer), MessageIcon::Information);
        SetStatusText(kYourTurnText);
        return;
    }

    board.PlayMove(computer.m_chosenMove);
    m_window.PlayStoneSound();
    m_window.DrawBoard();
    m_window.ShowCounts();
    RecordPlacedStone(computer.m_chosenMove);
    if (board.IsGameOver()) {
        EndGame();
        return;
    }
    if (board.Pass()) {
        // The player has no move: the computer moves again.
        m_window.Message(PassMessage(-m_game.m_firstPlayer), MessageIcon::Information);
        if (m_game.m_gameRunning) {
            StartComputerTurn();
        }
        return;
    }
    SetStatusText(kYourTurnText);
}

void PlayController::EndGame() {
    ClearHints();
    m_window.Message(kGameOverMessage, MessageIcon::Information);
    m_game.m_gameRunning = false;
    m_game.m_gameEnded = true;
    g_statusText.Set(kGameOverText);
    g_modeText.Set(kBlankText);
    UpdateMenuState();
    WakeUserInterface();
}

void PlayController::RecordPlacedStone(Move square) {
    const int moveIndex = m_game.m_board.m_moveNumber - 1;
    const int color = -m_game.m_board.m_sideToMove;
    m_document.AddMove(m_game.m_firstPlayer, moveIndex, color, square.x, square.y);
    m_window.AddMoveRow(moveIndex, color, square);
}

bool PlayController::CanHint() const {
    const Board& board = m_game.m_board;
    return m_game.m_gameRunning && !m_turn.Running() && !m_hintJob.Running() &&
           board.m_sideToMove == -board.m_computerColor &&
           !board.m_legalMoves[board.m_moveNumber].empty();
}

void PlayController::OnHint() {
    if (!CanHint()) {
        return;
    }
    m_hintJob.Start([this, board = m_game.m_board](unsigned hint) {
        SearchControl control;
        control.stop = &m_hintStop;
        std::vector<MoveValue> values = m_hintFunction(board, control);
        m_window.Post([this, hint, values = std::move(values)] {
            if (!m_hintJob.Finish(hint)) {
                return;
            }
            m_hints = values;
            m_window.DrawBoard();
        });
    });
}

void PlayController::CancelHint() {
    m_hintJob.Cancel();
}

void PlayController::ClearHints() {
    CancelHint();
    if (!m_hints.empty()) {
        m_hints.clear();
        m_window.DrawBoard();
    }
}
