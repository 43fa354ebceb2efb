// Shared by the window's game tests: the whole application started offscreen
// with a settings folder of its own, message boxes and file dialogs answered by
// recorders, a computer quick enough for whole games, and a gate that holds
// the computer's worker at its first progress text so that a stop or a close
// lands while it thinks.
#pragma once

#include <gtest/gtest.h>

#include <QPoint>
#include <QStringList>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "app/larkstonefold_app.h"
#include "app/larkstonefold_view.h"
#include "app/main_frame.h"
#include "app_test_support.h"
#include "board/board.h"
#include "record/document.h"

// Holds the worker at the first progress text of a search until released; a
// worker that waits longer than a minute goes on by itself, so a failing test
// cannot hang.
class ThinkingGate {
  public:
    ThinkingGate();
    ~ThinkingGate();

    // Processes events until the worker waits at the gate; false on time-out.
    bool WaitUntilReached();
    void Release();

  private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_reached = false;
    bool m_released = false;
};

// Processes events until done() is true; false after timeoutSeconds.
bool ProcessEventsUntil(const std::function<bool()>& done, int timeoutSeconds = 60);

// The point of the view at the middle of square.
QPoint SquareCenter(Move square);

class GameWindowTest : public testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the program as with the given command line; false when it ends.
    bool Start(const CommandLineInfo& commandLine = CommandLineInfo());

    CMainFrame& Frame() const { return *m_app->MainFrame(); }
    CLarkstonefoldView& View() const { return *Frame().View(); }
    WindowController& Controller() const { return Frame().Controller(); }
    CLarkstonefoldDoc& Document() const { return *m_app->Document(); }

    // Shallow and never solving the endgame: whole games take milliseconds.
    void UseQuickComputer();
    // The first-player box reads text, then the new-game command as the menu
    // gives it.
    void NewGame(const QString& firstPlayer);
    // A left mouse press and release on square.
    void Click(Move square);
    // Processes events until no computer turn runs; false on time-out.
    bool WaitForTurnEnd();
    // Clicks the first legal move whenever it is the player's turn until the
    // game has ended.
    void PlayToTheEnd();

    bool CommandEnabled(int id) const;
    bool FileMenuEnabled() const;
    QStringList Counts() const;
    int ListRows() const;
    int SelectedRow() const;

    PrivateSettings m_settings;
    MessageRecorder m_messages;
    DialogRecorder m_dialogs;
    std::unique_ptr<CLarkstonefoldApp> m_app;
};
