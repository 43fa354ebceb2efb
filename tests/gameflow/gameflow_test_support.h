// Shared by the game-flow tests: the whole application started offscreen with
// a settings folder of its own, message boxes answered by a recorder, a
// computer quick enough for whole games, and a gate that holds the computer's
// worker at its first progress text so that a stop or a close lands while it
// thinks.
#pragma once

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/larkstonefold_app.h"
#include "app/larkstonefold_view.h"
#include "app/main_frame.h"
#include "board/board.h"
#include "flow/message.h"
#include "record/document.h"

struct RecordedMessage {
    std::string text;
    MessageIcon icon;
    MessageButtons buttons;
    bool onUserInterfaceThread;
};

// Answers every message box with m_answer and keeps what it was asked.
class MessageRecorder {
  public:
    MessageRecorder();
    ~MessageRecorder();

    std::vector<std::string> Texts() const;

    std::vector<RecordedMessage> m_messages;
    MessageAnswer m_answer = MessageAnswer::Ok;

  private:
    MessageFunction m_previous;
};

// Holds the worker at the first progress text of a search until released;
// a worker that waits longer than a minute goes on by itself, so a failing
// test cannot hang.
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

// The client point at the middle of square.
QPoint SquareCenter(Move square);

// The position with the colours of all stones and of the side to move swapped.
std::string SwapColours(const std::string& position);

class GameFlowTest : public testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the program as with the given command line; false when it ends.
    bool Start(const CommandLineInfo& commandLine = CommandLineInfo());

    CMainFrame& Frame() const { return *m_app->MainFrame(); }
    CLarkstonefoldView& View() const { return *Frame().View(); }
    CLarkstonefoldDoc& Document() const { return *m_app->Document(); }

    // Shallow and never solving the endgame: whole games take milliseconds.
    void UseQuickComputer();
    // The first-player box reads text, then the new-game command as the menu
    // gives it.
    void NewGame(const QString& firstPlayer);
    void Click(Move square);
    // Processes events until no game step runs; false on time-out.
    bool WaitForStepEnd();
    // A new game, also while one runs, in the player's turn at position, the
    // computer playing computerColor, with an empty record.
    void SetUpGame(const std::string& position, int computerColor);
    // Clicks the first legal move whenever it is the player's turn until the
    // game has ended.
    void PlayToTheEnd();

    bool CommandEnabled(int id) const;
    bool FileMenuEnabled() const;
    QStringList Counts() const;
    int ListRows() const;
    int SelectedRow() const;
    QStringList Row(int row) const;

    QTemporaryDir m_settingsFolder;
    MessageRecorder m_messages;
    std::unique_ptr<CLarkstonefoldApp> m_app;
};
