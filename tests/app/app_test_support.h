// Shared by the window's tests: a recorder for message boxes, replaceable file
// dialogs, a private settings folder, and the whole application started as
// the program starts it.
#pragma once

#include <QImage>
#include <QString>
#include <QTemporaryDir>
#include <QUrl>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/file_dialogs.h"
#include "app/larkstonefold_app.h"
#include "app/larkstonefold_view.h"
#include "flow/message.h"
#include "ui/settings_store.h"
#include "ui/window_system.h"

// How many pixels of image have color (alpha ignored).
int CountPixels(const QImage& image, QRgb color);

struct RecordedMessage {
    std::string text;
    MessageIcon icon;
    MessageButtons buttons;
    bool onUserInterfaceThread;
};

// Answers every message box with `answer` and keeps what it was asked.
class MessageRecorder {
  public:
    MessageRecorder();
    ~MessageRecorder();

    std::vector<std::string> m_texts;
    std::vector<RecordedMessage> m_messages;
    MessageAnswer m_answer = MessageAnswer::Ok;
    // Called with each message before it is answered.
    std::function<void(const std::string&)> m_onMessage;

  private:
    MessageFunction m_previous;
};

// Answers the Open and Save As dialogs with the names set here (empty:
// cancelled) and keeps what Save As proposed.
class DialogRecorder {
  public:
    DialogRecorder();
    ~DialogRecorder();

    QString m_openAnswer;
    QString m_saveAnswer;
    int m_openCalls = 0;
    int m_saveCalls = 0;
    QString m_proposedName;

  private:
    OpenFileDialog m_previousOpen;
    SaveFileDialog m_previousSave;
};

// A settings folder of the test's own, so recent files never leak between
// tests or into the user's.
class PrivateSettings {
  public:
    PrivateSettings();
    QString Path() const { return m_folder.path(); }

  private:
    QTemporaryDir m_folder;
};

// A view made on its own, without its frame: what the frame does for the view
// (the form's first set-up, the overlay) comes back to it, there are no
// dialogs, menus or clipboard, and the settings stay in memory.
class ViewWithoutFrame : private WindowSystem {
  public:
    explicit ViewWithoutFrame(CLarkstonefoldDoc& document);
    CLarkstonefoldView& View() { return m_view; }

  private:
    std::string AskOpenFileName() override { return {}; }
    std::string AskSaveFileName(const std::string&) override { return {}; }
    void ShowAboutBox() override {}
    void ShowMainWindow() override {}
    bool StatusBarVisible() const override { return true; }
    void SetStatusBarVisible(bool) override {}
    void CloseMainWindow() override {}
    bool FileMenuEnabled() const override { return true; }
    void ShowRecentFiles(const std::vector<std::string>&) override {}
    std::string ClipboardText() override { return {}; }
    void SetClipboardText(const std::string&) override {}
    void SetCountTexts(const std::string& moves, const std::string& black,
                       const std::string& white) override {
        m_view.SetCountTexts(moves, black, white);
    }
    void SetUpMoveListColumns(const std::vector<std::string>& titles, int width) override {
        m_view.SetUpMoveListColumns(titles, width);
    }
    void RedrawBoardOverlay() override { m_view.RedrawBoardOverlay(); }

    MemorySettingsStore m_recentStore;
    MemorySettingsStore m_optionsStore;
    CLarkstonefoldView m_view;
};

// The application after start-up with an empty record, as with no argument.
std::unique_ptr<CLarkstonefoldApp> StartApplication(
    const CommandLineInfo& commandLine = CommandLineInfo());

// Lets queued calls and timers run.
void ProcessEvents();

// Drops url on window as a file manager drops one file: the drag enters, and
// the drop follows if it was accepted.
void Drop(QWidget& window, const QUrl& url);

// The width in device pixels of the edge between a white stone and the field,
// from a square block holding one stone frame at any scale: the pixels that
// are neither field nor stone, per pixel of the rim's length. About half a
// pixel where the stone was drawn at the block's size; an enlarged picture
// doubles it.
double WhiteStoneEdgeWidth(const QImage& block);
