// CLarkstonefoldApp: start-up and the message loop. It registers the common
// controls, creates the record document with the main window and its view,
// hands the command line to the window's shared logic, shows the window and
// runs the loop, with the shortcut keys, the form's keyboard navigation and
// an idle pass whenever the queue runs dry.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <memory>

#include "record/document.h"
#include "ui/command_line.h"
#include "win32/main_frame.h"
#include "win32/registry_store.h"

class CLarkstonefoldApp {
  public:
    // recentStore and optionsStore: the registry keys the program keeps its
    // settings under; tests give keys of their own.
    explicit CLarkstonefoldApp(HINSTANCE instance, std::string recentKey = kRecentFilesKey,
                               std::string optionsKey = kOptionsKey);
    ~CLarkstonefoldApp();
    CLarkstonefoldApp(const CLarkstonefoldApp&) = delete;
    CLarkstonefoldApp& operator=(const CLarkstonefoldApp&) = delete;

    // Start-up. False when the program must end: the window could not be
    // made, or the record named on the command line could not be opened (its
    // message has been shown).
    bool InitInstance(const CommandLineInfo& commandLine);
    // The message loop, until the main window is gone; the exit code.
    int Run();
    // Handles one message as the loop does: shortcut keys, the form's
    // keyboard navigation, then the window's own procedure.
    void DispatchOne(MSG& message);
    // Handles every message waiting, then runs the idle pass.
    void PumpWaitingMessages();

    CMainFrame* MainFrame() const { return m_frame.get(); }
    CLarkstonefoldDoc& Document() { return m_document; }

  private:
    HINSTANCE m_instance;
    RegistryStore m_recentStore;
    RegistryStore m_optionsStore;
    // The document outlives the frame and its view, which point at it.
    CLarkstonefoldDoc m_document;
    std::unique_ptr<CMainFrame> m_frame;
};
