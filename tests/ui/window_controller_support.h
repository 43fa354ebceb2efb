// Shared by the window-logic tests: the controller on a fake window (which
// keeps what it is shown) and a fake system (dialogs answered from lists,
// a clipboard, a status bar, the File menu's recent files), message boxes
// recorded, settings kept in memory, and a folder of the test's own.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "fake_window.h"
#include "flow/message.h"
#include "record/document.h"
#include "ui/window_controller.h"

// Hands every call on to the fake window made once the controller (and so
// the game state it shows) exists.
class ForwardingWindow : public GameWindow {
  public:
    FakeWindow* target = nullptr;

    void DrawBoard() override { target->DrawBoard(); }
    void ShowCounts() override { target->ShowCounts(); }
    void AddMoveRow(int moveIndex, int color, Move square) override {
        target->AddMoveRow(moveIndex, color, square);
    }
    void DeleteAllMoveRows() override { target->DeleteAllMoveRows(); }
    void DeleteMoveRowsFrom(int row) override { target->DeleteMoveRowsFrom(row); }
    int MoveRowCount() const override { return target->MoveRowCount(); }
    void SelectMoveRow(int row) override { target->SelectMoveRow(row); }
    void ScrollMoveListToTop() override { target->ScrollMoveListToTop(); }
    void EnableReplayButtons(bool enabled) override { target->EnableReplayButtons(enabled); }
    std::string FirstPlayerText() const override { return target->FirstPlayerText(); }
    void SetFirstPlayerText(const std::string& text) override { target->SetFirstPlayerText(text); }
    void EnableGameSetUp(bool enabled) override { target->EnableGameSetUp(enabled); }
    void PlayStoneSound() override { target->PlayStoneSound(); }
    MessageAnswer Message(const std::string& text, MessageIcon icon,
                          MessageButtons buttons) override {
        return target->Message(text, icon, buttons);
    }
    void Post(std::function<void()> task) override { target->Post(std::move(task)); }
};

class FakeSystem : public WindowSystem {
  public:
    explicit FakeSystem(const FakeWindow*& window) : m_window(window) {}

    std::string AskOpenFileName() override {
        ++m_openCalls;
        return Next(m_openAnswers);
    }
    std::string AskSaveFileName(const std::string& proposedName) override {
        ++m_saveCalls;
        m_proposedNames.push_back(proposedName);
        return Next(m_saveAnswers);
    }
    void ShowAboutBox() override { ++m_aboutBoxes; }
    void ShowMainWindow() override {
        ++m_windowShows;
        m_messagesBeforeShown = m_window->m_messages.size();
    }
    bool StatusBarVisible() const override { return m_statusBar; }
    void SetStatusBarVisible(bool visible) override { m_statusBar = visible; }
    void CloseMainWindow() override { ++m_closes; }
    bool FileMenuEnabled() const override { return m_window->m_gameSetUp; }
    void ShowRecentFiles(const std::vector<std::string>& files) override { m_recent = files; }
    std::string ClipboardText() override { return m_clipboard; }
    void SetClipboardText(const std::string& text) override { m_clipboard = text; }
    void SetCountTexts(const std::string& moves, const std::string& black,
                       const std::string& white) override {
        m_countTexts = {moves, black, white};
    }
    void SetUpMoveListColumns(const std::vector<std::string>& titles, int width) override {
        m_columns = titles;
        m_columnWidth = width;
    }
    void RedrawBoardOverlay() override { ++m_overlayRedraws; }

    // Empty: the dialog was cancelled.
    std::deque<std::string> m_openAnswers;
    std::deque<std::string> m_saveAnswers;
    int m_openCalls = 0;
    int m_saveCalls = 0;
    std::vector<std::string> m_proposedNames;
    int m_aboutBoxes = 0;
    int m_windowShows = 0;
    // How many messages the window had shown when it was shown itself.
    std::size_t m_messagesBeforeShown = 0;
    bool m_statusBar = true;
    int m_closes = 0;
    std::vector<std::string> m_recent;
    std::string m_clipboard;
    std::vector<std::string> m_countTexts;
    std::vector<std::string> m_columns;
    int m_columnWidth = 0;
    int m_overlayRedraws = 0;

  private:
    static std::string Next(std::deque<std::string>& answers) {
        if (answers.empty()) {
            return {};
        }
        std::string answer = answers.front();
        answers.pop_front();
        return answer;
    }
    const FakeWindow*& m_window;
};

class WindowControllerTest : public testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // A controller as a window makes it, started with commandLine; what
    // Start returned. The settings stores outlive it, as a restart keeps them.
    bool Start(const CommandLineInfo& commandLine = {});
    void Stop();

    WindowController& Controller() { return *m_controller; }
    FakeWindow& Window() { return *m_fake; }
    GameState& Game() { return m_controller->Game(); }

    // Shallow and never solving the endgame: whole games take milliseconds.
    void UseQuickComputer();
    void NewGame(const std::string& firstPlayer);
    // The player's move at square, by a click at its middle.
    void Click(Move square);
    // Runs posted work until no computer turn runs.
    void WaitForTurnEnd();
    // The first legal move whenever it is the player's turn, to the end.
    void PlayToTheEnd();

    std::string InFolder(const std::string& name) const;
    // The path the document keeps for a file of the folder.
    std::string Kept(const std::string& name) const;
    bool Enabled(int id) const { return m_controller->UpdateCommand(id).IsEnabled(); }
    bool Checked(int id) const { return m_controller->UpdateCommand(id).IsChecked(); }

    std::filesystem::path m_folder;
    std::vector<std::string> m_messages;
    MessageFunction m_previousMessages;
    MemorySettingsStore m_recentStore;
    MemorySettingsStore m_optionsStore;
    CLarkstonefoldDoc m_document;
    ForwardingWindow m_window;
    const FakeWindow* m_shownWindow = nullptr;
    FakeSystem m_system{m_shownWindow};
    std::unique_ptr<WindowController> m_controller;
    std::unique_ptr<FakeWindow> m_fake;
};

// The bytes of a record file of one move, black D3, the player first.
std::string OneMoveRecord();
void WriteFile(const std::string& path, const std::string& bytes);
std::string ReadFile(const std::string& path);
