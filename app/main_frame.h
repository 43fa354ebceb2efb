// CMainFrame: the one main window. A fixed-size frame around the form view
// with the menu bar above and a status bar of two text panes below. Menu items
// and shortcut keys arrive here as command numbers and go to the window's
// shared logic (WindowController), which decides whether they may run. After
// every handled input event, and whenever a worker wakes it, the frame runs an
// idle pass that refreshes the panes and the enabled and checked states of the
// menu items. It is the shared logic's WindowSystem: the dialogs, the
// clipboard, the status bar and the recent files in the File menu.
#pragma once

#include <QMainWindow>
#include <string>
#include <vector>

#include "ui/command_state.h"
#include "ui/settings_store.h"
#include "ui/window_controller.h"
#include "ui/window_system.h"

class CLarkstonefoldDoc;
class CLarkstonefoldView;
class QLabel;
class QMenu;
class QMimeData;
class QShortcut;

class CMainFrame : public QMainWindow, public WindowSystem {
    Q_OBJECT

  public:
    // recentStore and optionsStore: where the shared logic keeps the recent
    // files and the options.
    CMainFrame(CLarkstonefoldDoc& document, SettingsStore& recentStore,
               SettingsStore& optionsStore);
    ~CMainFrame() override;

    // The frame that exists, on the user-interface thread; null before and
    // after it.
    static CMainFrame* Instance();

    CLarkstonefoldView* View() const { return m_view; }
    WindowController& Controller() const;
    QLabel* StatusPane() const { return m_statusPane; }
    QLabel* ModePane() const { return m_modePane; }
    // The menu item of command id (the first recent file for 57616 while the
    // list is empty is the placeholder item); null when there is none.
    QAction* CommandAction(int id) const;
    const QList<QShortcut*>& Accelerators() const { return m_accelerators; }

    // Runs command id if its update rule lets it.
    void OnCommand(int id);
    // Whether command id may run and is checked.
    void UpdateCommand(int id, CommandState& state);
    // Refreshes the panes and the states of every menu item.
    void RunIdlePass();

    void OnUpdateStatusText();
    void OnUpdateModeText();

    // --- WindowSystem.
    std::string AskOpenFileName() override;
    std::string AskSaveFileName(const std::string& proposedName) override;
    void ShowAboutBox() override;
    void ShowMainWindow() override;
    bool StatusBarVisible() const override;
    void SetStatusBarVisible(bool visible) override;
    void CloseMainWindow() override;
    bool FileMenuEnabled() const override;
    // In place of the placeholder item; a name that is not UTF-8 shows its
    // other bytes as replacement characters, and still opens by its bytes.
    void ShowRecentFiles(const std::vector<std::string>& files) override;
    std::string ClipboardText() override;
    void SetClipboardText(const std::string& text) override;
    void SetCountTexts(const std::string& moves, const std::string& black,
                       const std::string& white) override;
    void SetUpMoveListColumns(const std::vector<std::string>& titles, int width) override;
    void RedrawBoardOverlay() override;

  protected:
    // OnClose: the stop flag first, then the ordinary close.
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // A record file dropped on the window opens as Open opens it, and like
    // Open not during a game.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    // The one local file a drag carries, if it carries exactly that: its
    // name as the file layer takes it, or empty.
    static std::string DroppedFile(const QMimeData* data);
    void PreCreateWindow();
    void OnCreate(CLarkstonefoldDoc& document, SettingsStore& recentStore,
                  SettingsStore& optionsStore);
    void CreateMenus();
    void CreateAccelerators();
    QAction* AddCommand(QMenu* menu, const MenuItem& item);
    void ScheduleIdlePass();

    CLarkstonefoldView* m_view = nullptr;
    QLabel* m_statusPane = nullptr;
    QLabel* m_modePane = nullptr;
    QAction* m_recentPlaceholder = nullptr;
    QList<QAction*> m_recentFileActions;
    QList<QShortcut*> m_accelerators;
    bool m_idlePassPending = false;
};
