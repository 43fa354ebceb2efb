// CMainFrame: the one main window. A fixed-size frame around the form view
// with the menu bar above and a status bar of two borderless text panes
// below. Menu items and shortcut keys arrive as command numbers and go to the
// window's shared logic; after every message, and whenever a worker wakes it,
// the loop runs an idle pass that refreshes the panes and the menu items'
// states. It is the WindowSystem of the shared logic: the dialogs, the
// clipboard, the status bar and the recent files in the File menu.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <shellapi.h>

#include <memory>
#include <string>
#include <vector>

#include "ui/window_system.h"
#include "win32/larkstonefold_view.h"
#include "win32/review_window.h"

class CLarkstonefoldDoc;

class CMainFrame : public WindowSystem {
  public:
    static constexpr const wchar_t* kClassName = L"LarkstonefoldFrame";
    // Posted by a worker that changed a status text: an empty command.
    static constexpr UINT kEmptyCommand = 0;

    CMainFrame(HINSTANCE instance, CLarkstonefoldDoc& document, SettingsStore& recentStore,
               SettingsStore& optionsStore);
    ~CMainFrame() override;
    CMainFrame(const CMainFrame&) = delete;
    CMainFrame& operator=(const CMainFrame&) = delete;

    // Creates the window (not yet shown) with its view and status bar; false
    // when it cannot.
    bool Create();
    HWND Handle() const { return m_handle; }
    HWND StatusBar() const { return m_statusBar; }
    HACCEL Accelerators() const { return m_accelerators; }
    CLarkstonefoldView& View() { return *m_view; }
    // The review of the game (対局の検討), beside the frame once opened.
    CReviewWindow& Review() { return *m_reviewWindow; }
    WindowController& Controller() { return m_view->Controller(); }

    // Runs command id as the menu or a key would.
    void OnCommand(int id);
    // Refreshes the panes and the states of every menu item.
    void RunIdlePass();
    // The text of status pane 0 or 1.
    std::wstring PaneText(int pane) const;
    // The File popup's menu.
    HMENU FileMenu() const;
    // The DPI the window was laid out for.
    int Dpi() const { return m_dpi; }
    // Lays the window out again for dpi (WM_DPICHANGED does it too).
    void ApplyDpi(int dpi);

    // --- WindowSystem.
    std::string AskOpenFileName() override;
    std::string AskSaveFileName(const std::string& proposedName) override;
    void ShowAboutBox() override;
    void ShowMainWindow() override;
    bool StatusBarVisible() const override;
    void SetStatusBarVisible(bool visible) override;
    void CloseMainWindow() override;
    bool FileMenuEnabled() const override;
    void ShowRecentFiles(const std::vector<std::string>& files) override;
    std::string ClipboardText() override;
    void SetClipboardText(const std::string& text) override;
    void SetCountTexts(const std::string& moves, const std::string& black,
                       const std::string& white) override;
    void SetUpMoveListColumns(const std::vector<std::string>& titles, int width) override;
    void RedrawBoardOverlay() override;

  private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    bool OnCreate();
    void OnClose();
    void OnDropFiles(HDROP drop);
    void PlaceChildren();
    // The frame's outer size for the form at the current DPI.
    SIZE FrameSize() const;
    void UpdateMenuStates(HMENU menu);

    HINSTANCE m_instance;
    CLarkstonefoldDoc& m_document;
    HWND m_handle = nullptr;
    HWND m_statusBar = nullptr;
    HACCEL m_accelerators = nullptr;
    HFONT m_barFont = nullptr;
    std::unique_ptr<CLarkstonefoldView> m_view;
    std::unique_ptr<ControllerReviewSource> m_reviewSource;
    std::unique_ptr<CReviewWindow> m_reviewWindow;
    int m_recentShown = 0;
    int m_dpi = 96;
    // What the panes were last given; nothing yet, so the first pass sets both.
    std::wstring m_shownPane[2] = {L"\x1", L"\x1"};
};
