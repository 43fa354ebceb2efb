// What the shared window logic asks of the toolkit beyond the game's effects
// (GameWindow): the system's dialogs, the clipboard, the status bar, the
// recent files in the File menu, and a few controls' first set-up. Every call
// is made on the user-interface thread.
#pragma once

#include <string>
#include <vector>

class WindowSystem {
  public:
    virtual ~WindowSystem() = default;

    // The name of a record file to open, or empty when cancelled.
    virtual std::string AskOpenFileName() = 0;
    // The name to save under, proposing proposedName, or empty when cancelled.
    virtual std::string AskSaveFileName(const std::string& proposedName) = 0;
    // Shows the about box modally and returns when it is closed.
    virtual void ShowAboutBox() = 0;

    // Shows the main window, drawn and with its menus' states, once the
    // record it starts with is there.
    virtual void ShowMainWindow() = 0;

    virtual bool StatusBarVisible() const = 0;
    virtual void SetStatusBarVisible(bool visible) = 0;
    // Closes the main window as its close box does.
    virtual void CloseMainWindow() = 0;
    // Whether the File popup is enabled (a game greys it).
    virtual bool FileMenuEnabled() const = 0;
    // Shows files in the File menu, most recent first, in place of the
    // placeholder item (which shows again when files is empty).
    virtual void ShowRecentFiles(const std::vector<std::string>& files) = 0;

    // Unicode text, as UTF-8; empty when the clipboard holds none.
    virtual std::string ClipboardText() = 0;
    virtual void SetClipboardText(const std::string& text) = 0;

    // The count boxes' texts and the move list's columns, at the form's first
    // initial update.
    virtual void SetCountTexts(const std::string& moves, const std::string& black,
                               const std::string& white) = 0;
    virtual void SetUpMoveListColumns(const std::vector<std::string>& titles, int width) = 0;
    // Draws the board picture again with what lies over it (legal-move marks,
    // hints) as they are now.
    virtual void RedrawBoardOverlay() = 0;
};
