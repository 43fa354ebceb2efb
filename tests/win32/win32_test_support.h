// Shared by the window's tests under Wine: the program started as wWinMain
// starts it (with registry keys of the test's own), message boxes and file
// dialogs answered by recorders, the message loop pumped until something
// holds, and the player's input sent as messages.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "flow/message.h"
#include "win32/larkstonefold_app.h"
#include "win32/system_dialogs.h"

// The module whose resources the window loads: this test program.
HINSTANCE TestInstance();

struct RecordedMessage {
    std::string text;
    MessageIcon icon;
    MessageButtons buttons;
    bool onUserInterfaceThread;
};

class MessageRecorder {
  public:
    MessageRecorder();
    ~MessageRecorder();
    std::vector<std::string> Texts() const;

    std::vector<RecordedMessage> m_messages;
    MessageAnswer m_answer = MessageAnswer::Ok;

  private:
    MessageFunction m_previous;
    DWORD m_thread = ::GetCurrentThreadId();
};

class DialogRecorder {
  public:
    DialogRecorder();
    ~DialogRecorder();

    std::string m_openAnswer;
    std::string m_saveAnswer;
    int m_openCalls = 0;
    int m_saveCalls = 0;
    std::string m_proposedName;

  private:
    OpenFileDialog m_previousOpen;
    SaveFileDialog m_previousSave;
};

// A folder of the test's own in the temporary folder, gone afterwards.
class TemporaryFolder {
  public:
    TemporaryFolder();
    ~TemporaryFolder();
    // The UTF-8 path of name inside it.
    std::string Path(const std::string& name = {}) const;

  private:
    std::wstring m_path;
};

class WindowTest : public testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the program as with the given command line; false when it ends.
    bool Start(const CommandLineInfo& commandLine = {});
    void Stop();

    CMainFrame& Frame() { return *m_app->MainFrame(); }
    CLarkstonefoldView& View() { return Frame().View(); }
    WindowController& Controller() { return Frame().Controller(); }
    CLarkstonefoldDoc& Document() { return m_app->Document(); }

    // Handles the waiting messages and runs the idle pass.
    void Pump();
    // Pumps until done() holds; false after timeoutSeconds.
    bool PumpUntil(const std::function<bool()>& done, int timeoutSeconds = 60);
    bool WaitForTurnEnd();

    void UseQuickComputer();
    // The first-player box reads text, then the new-game command as the
    // menu gives it.
    void NewGame(const std::string& firstPlayer);
    // A left mouse press on square, in the window's pixels.
    void Click(Move square);
    // A key with Ctrl, Shift or Alt held, through the loop's shortcut keys.
    void Type(UINT key, bool ctrl, bool shift = false, bool alt = false);
    void PlayToTheEnd();

    bool MenuItemEnabled(int id);
    bool MenuItemChecked(int id);
    bool FileMenuEnabled();
    std::vector<std::string> Counts();
    int ListRows();
    int SelectedRow();
    std::string ListText(int row, int column);

    std::string m_registryBase;
    TemporaryFolder m_folder;
    MessageRecorder m_messages;
    DialogRecorder m_dialogs;
    std::unique_ptr<CLarkstonefoldApp> m_app;
};

// The pixels of frame k of a stone bitmap resource, 46 x 46 (92 x 92 at 2x).
std::vector<std::uint32_t> StoneFrame(int resource, int frame, int scale = 1);
// The size x size pixels of a bitmap resource at (left, top).
std::vector<std::uint32_t> ResourceBlock(int resource, int left, int top, int size);
// Whether the registry key HKEY_CURRENT_USER\path exists.
bool RegistryKeyExists(const std::string& path);
// Removes HKEY_CURRENT_USER\path with everything below it.
void RemoveRegistryTree(const std::string& path);
