// CLarkstonefoldApp: start-up and the document framework. It loads the
// recent-file list, creates the record document with the main window and its
// view, processes the command line, and runs New, Open, Save and Save As with
// their dialogs and the recent-file list.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/recent_file_list.h"

class CLarkstonefoldDoc;
class CMainFrame;
class QSettings;

// What the command line asks for.
struct CommandLineInfo {
    enum class Action { FileNew, FileOpen, ShowHelp, Wrong };
    Action m_action = Action::FileNew;
    // The record to open, for FileOpen: the argument's bytes as given, which
    // need not be UTF-8, so that any file the system can name opens.
    std::string m_fileName;
    // What is wrong, for Wrong.
    std::string m_error;
};

// arguments: those after the program's name, Qt's own already taken out.
CommandLineInfo ParseCommandLine(const std::vector<std::string>& arguments);
std::string CommandLineUsage();

// Shown once at start-up when the built-in learned weights could not be read.
inline constexpr const char* kDamagedWeightsMessage =
    "組み込みの学習済み評価が壊れているため読み込めませんでした。"
    "強さ「上級」「最強」とヒントは、代わりに中盤の評価で考えます（弱くなります）。";

class CLarkstonefoldApp {
  public:
    // The per-user settings live under this name and the application's.
    static constexpr const char* kSettingsKey =
        "アプリケーション ウィザードで生成されたローカル アプリケーション";
    static constexpr const char* kApplicationName = "Larkstonefold";

    CLarkstonefoldApp();
    // Writes the recent-file list back.
    ~CLarkstonefoldApp();
    CLarkstonefoldApp(const CLarkstonefoldApp&) = delete;
    CLarkstonefoldApp& operator=(const CLarkstonefoldApp&) = delete;

    // Start-up. False when the program must end: the record named on the
    // command line could not be opened (its message has been shown).
    bool InitInstance(const CommandLineInfo& commandLine);

    void OnAppAbout();
    void OnFileNew();
    void OnFileOpen();
    void OnFileSave();
    void OnFileSaveAs();
    void OnOpenRecentFile(int index);

    // Opens the record at path into the document and the view; false, with
    // the document's message shown, when it could not be read. Paths are the
    // file layer's: UTF-8 where the system's names are, else their bytes.
    bool OpenDocumentFile(const std::string& path);
    // Saves to path, or asks for a name when path is empty; false when
    // cancelled or failed (the failure's message shown).
    bool DoSave(const std::string& path);

    CMainFrame* MainFrame() const { return m_frame.get(); }
    CLarkstonefoldDoc* Document() const { return m_document.get(); }
    const RecentFileList& RecentFiles() const { return m_recentFiles; }

  private:
    std::unique_ptr<QSettings> OpenSettings() const;
    void ReportDamagedWeights();
    void AddToRecentFileList(const std::string& path);

    RecentFileList m_recentFiles;
    // The document outlives the frame and its view, which point at it.
    std::unique_ptr<CLarkstonefoldDoc> m_document;
    std::unique_ptr<CMainFrame> m_frame;
};
