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
#include "flow/message.h"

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
