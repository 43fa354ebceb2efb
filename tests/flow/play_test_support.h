// Shared by the game-flow tests: a play controller on a fake window, a
// computer quick enough for whole games, and a gate that holds the computer's
// worker at a chosen point of its turn, so that a stop or a close lands there.
#pragma once

#include <gtest/gtest.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "fake_window.h"
#include "flow/board_geometry.h"
#include "flow/play_controller.h"
#include "flow/shared_state.h"
#include "record/document.h"

inline constexpr const char* kWhitePasses = "白石はパスします。    ";
inline constexpr const char* kBlackPasses = "黒石はパスします。    ";
inline constexpr const char* kGameOver = "ゲーム終了    ";
inline constexpr const char* kStopQuestion = "ゲームを中止します。    ";
inline constexpr const char* kYourTurn = "あなたの手番...";

// Where the gate holds the worker.
enum class GatePoint {
    // The turn has started, its search not yet.
    BeforeSearch,
    // The search is under way: its first candidate has been announced.
    FirstCandidate,
};

// Holds the worker at its point until released; a worker held longer than a
// minute goes on by itself, so a failing test cannot hang.
class ThinkGate {
  public:
    PlayController::ThinkFunction At(GatePoint point) {
        return [this, point](ComputerPlayer& computer, Board& board) {
            if (point == GatePoint::BeforeSearch) {
                Hold();
            } else {
                auto announce = computer.m_control.candidate;
                computer.m_control.candidate = [this, announce,
                                                first = true](const std::string& text) mutable {
                    announce(text);
                    if (std::exchange(first, false)) {
                        Hold();
                    }
                };
            }
            return computer.Think(board);
        };
    }

    bool WaitUntilReached() {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::minutes(1), [this] { return m_reached; });
    }

    void Release() {
        std::lock_guard lock(m_mutex);
        m_released = true;
        m_changed.notify_all();
    }

  private:
    void Hold() {
        std::unique_lock lock(m_mutex);
        m_reached = true;
        m_changed.notify_all();
        m_changed.wait_for(lock, std::chrono::minutes(1), [this] { return m_released; });
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_reached = false;
    bool m_released = false;
};

// The status texts in the order the panes would show them: one entry per
// wake-up, from whichever thread wrote the text.
class ShownStatus {
  public:
    ShownStatus() {
        SetUserInterfaceWakeUp([this] {
            std::lock_guard lock(m_mutex);
            m_texts.push_back(g_statusText.Get());
        });
    }
    ~ShownStatus() { SetUserInterfaceWakeUp({}); }

    std::vector<std::string> Texts() {
        std::lock_guard lock(m_mutex);
        return m_texts;
    }
    void Clear() {
        std::lock_guard lock(m_mutex);
        m_texts.clear();
    }

  private:
    std::mutex m_mutex;
    std::vector<std::string> m_texts;
};

class PlayControllerTest : public testing::Test {
  protected:
    PlayControllerTest() {
        g_statusText.Set("");
        g_modeText.Set("");
        g_stopRequested = false;
    }

    // Shallow and never solving the endgame: whole games take milliseconds.
    void UseQuickComputer() {
        m_game.m_computer.m_midgameDepth = 1;
        m_game.m_computer.m_wldFromMove = 61;
        m_game.m_computer.m_perfectFromMove = 61;
    }

    void NewGame(const std::string& firstPlayer) {
        m_window.m_firstPlayerText = firstPlayer;
        m_play.OnNewGame();
    }

    void Click(Move square) {
        m_play.OnLButtonDown(board_geometry::SquareStart(square.x) + 24,
                             board_geometry::SquareStart(square.y) + 24);
    }

    // Runs what the worker posts until no computer turn runs.
    bool WaitForTurnEnd() {
        return m_window.RunTasksUntil([this] { return !m_play.ComputerTurnRunning(); });
    }

    // A new game in the player's turn at position, the computer playing
    // computerColor, with an empty record.
    void SetUpGame(const std::string& position, int computerColor) {
        NewGame("PLAYER");
        m_game.m_firstPlayer = computerColor;
        m_game.m_board.m_computerColor = computerColor;
        std::string error;
        ASSERT_TRUE(m_game.m_board.SetUpFromText(position, error)) << error;
        m_window.m_messages.clear();
    }

    // Clicks the first legal move whenever it is the player's turn until the
    // game has ended.
    void PlayToTheEnd() {
        for (int turn = 0; turn <= 60; ++turn) {
            ASSERT_TRUE(WaitForTurnEnd());
            if (!m_game.m_gameRunning) {
                return;
            }
            const Board& board = m_game.m_board;
            ASSERT_EQ(board.m_sideToMove, -board.m_computerColor) << "not the player's turn";
            const std::vector<Move>& moves = board.m_legalMoves[board.m_moveNumber];
            ASSERT_FALSE(moves.empty()) << board.ToText();
            Click(moves.front());
        }
        FAIL() << "the game did not end";
    }

    GameState m_game;
    CLarkstonefoldDoc m_document;
    FakeWindow m_window{m_game};
    // Last, so that it goes first: it waits for its worker.
    PlayController m_play{m_game, m_document, m_window};
};
