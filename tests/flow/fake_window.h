// A window for the game flow and the replay without any toolkit: it keeps
// what it is shown, answers every message with m_answer, and runs the tasks
// posted to it when the test says so, on the test's own thread, which plays
// the user-interface thread.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "flow/game_state.h"
#include "flow/game_window.h"

struct ShownMessage {
    std::string text;
    MessageIcon icon;
    MessageButtons buttons;
    friend bool operator==(const ShownMessage&, const ShownMessage&) = default;
};

struct MoveRow {
    int moveIndex;
    int color;
    Move square;
    friend bool operator==(const MoveRow&, const MoveRow&) = default;
};

class FakeWindow : public GameWindow {
  public:
    explicit FakeWindow(const GameState& game) : m_game(game) {}

    void DrawBoard() override {
        EXPECT_EQ(std::this_thread::get_id(), m_owner) << "drawn off the user-interface thread";
        m_drawn.push_back(m_game.m_board.ToText());
        m_drawnWhileRunning.push_back(m_game.m_gameRunning);
    }
    void ShowCounts() override {
        const Board& board = m_game.m_board;
        m_counts = {board.m_moveNumber, board.m_discCounts[Black + 1],
                    board.m_discCounts[White + 1]};
    }
    void AddMoveRow(int moveIndex, int color, Move square) override {
        EXPECT_EQ(std::this_thread::get_id(), m_owner) << "listed off the user-interface thread";
        m_rows.push_back({moveIndex, color, square});
    }
    void DeleteAllMoveRows() override {
        m_rows.clear();
        m_selectedRow = -1;
    }
    void DeleteMoveRowsFrom(int row) override {
        if (row >= 0 && row < MoveRowCount()) {
            m_rows.resize(row);
        }
    }
    int MoveRowCount() const override { return static_cast<int>(m_rows.size()); }
    void SelectMoveRow(int row) override {
        if (row >= 0 && row < MoveRowCount()) {
            m_selectedRow = row;
        }
    }
    void ScrollMoveListToTop() override { m_scrolledToTop = true; }
    void EnableReplayButtons(bool enabled) override { m_replayButtons = enabled; }
    std::string FirstPlayerText() const override { return m_firstPlayerText; }
    void SetFirstPlayerText(const std::string& text) override { m_firstPlayerText = text; }
    void EnableGameSetUp(bool enabled) override { m_gameSetUp = enabled; }
    void PlayStoneSound() override { ++m_sounds; }
    MessageAnswer Message(const std::string& text, MessageIcon icon,
                          MessageButtons buttons) override {
        EXPECT_EQ(std::this_thread::get_id(), m_owner) << "a message off the user-interface thread";
        m_messages.push_back({text, icon, buttons});
        if (m_onMessage) {
            m_onMessage(text);
        }
        return m_answer;
    }
    void Post(std::function<void()> task) override {
        std::lock_guard lock(m_mutex);
        m_tasks.push_back(std::move(task));
        m_posted.notify_all();
    }

    // Runs the posted tasks, waiting for more, until done() holds; false when
    // it does not within a minute.
    bool RunTasksUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (!done()) {
            std::function<void()> task;
            {
                std::unique_lock lock(m_mutex);
                if (!m_posted.wait_until(lock, deadline, [this] { return !m_tasks.empty(); })) {
                    return false;
                }
                task = std::move(m_tasks.front());
                m_tasks.pop_front();
            }
            task();
        }
        return true;
    }
    // Runs what has been posted so far.
    void RunPostedTasks() {
        for (;;) {
            std::function<void()> task;
            {
                std::lock_guard lock(m_mutex);
                if (m_tasks.empty()) {
                    return;
                }
                task = std::move(m_tasks.front());
                m_tasks.pop_front();
            }
            task();
        }
    }
    std::size_t PendingTasks() {
        std::lock_guard lock(m_mutex);
        return m_tasks.size();
    }
    std::vector<std::string> MessageTexts() const {
        std::vector<std::string> texts;
        for (const ShownMessage& message : m_messages) {
            texts.push_back(message.text);
        }
        return texts;
    }

    std::vector<std::string> m_drawn;
    // For each drawing, whether a game was running.
    std::vector<bool> m_drawnWhileRunning;
    std::array<int, 3> m_counts{0, 2, 2};
    std::vector<MoveRow> m_rows;
    int m_selectedRow = -1;
    bool m_scrolledToTop = false;
    bool m_replayButtons = false;
    std::string m_firstPlayerText = "PLAYER";
    bool m_gameSetUp = true;
    int m_sounds = 0;
    std::vector<ShownMessage> m_messages;
    MessageAnswer m_answer = MessageAnswer::Ok;
    // Called with each message's text before it is answered.
    std::function<void(const std::string&)> m_onMessage;

  private:
    const GameState& m_game;
    const std::thread::id m_owner = std::this_thread::get_id();
    std::mutex m_mutex;
    std::condition_variable m_posted;
    std::deque<std::function<void()>> m_tasks;
};
