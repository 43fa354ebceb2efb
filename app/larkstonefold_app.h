// CLarkstonefoldApp: start-up. It names the application and gives it its
// icon, keeps the settings files, creates the record document with the main
// window and its view, and hands the command line to the window's shared
// logic (WindowController), which runs the document framework: New, Open,
// Save and Save As with their dialogs and the recent-file list.
#pragma once

#include <memory>
#include <string>

#include "app/settings_file.h"
#include "ui/command_line.h"
#include "ui/recent_file_list.h"

class CLarkstonefoldDoc;
class CMainFrame;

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

    // The document framework's commands, as the window's shared logic runs
    // them. Paths are the file layer's: the system's names as bytes.
    void OnAppAbout();
    void OnFileNew();
    void OnFileOpen();
    void OnFileSave();
    void OnFileSaveAs();
    void OnOpenRecentFile(int index);
    bool OpenDocumentFile(const std::string& path);
    bool DoSave(const std::string& path);

    CMainFrame* MainFrame() const { return m_frame.get(); }
    CLarkstonefoldDoc* Document() const { return m_document.get(); }
    const RecentFileList& RecentFiles() const;

  private:
    SettingsFile m_recentStore;
    SettingsFile m_optionsStore;
    // The document outlives the frame and its view, which point at it.
    std::unique_ptr<CLarkstonefoldDoc> m_document;
    std::unique_ptr<CMainFrame> m_frame;
};
