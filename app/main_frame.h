// CMainFrame: the one main window. A fixed-size frame around the form view
// with the menu bar above and a status bar of two text panes below. Menu items
// and shortcut keys arrive here as command numbers; the frame asks the
// command's update handler whether it may run, then hands it to the view or
// the application. After every handled input event, and whenever a worker
// wakes it, the frame runs an idle pass that refreshes the panes and the
// enabled and checked states of the menu items.
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <string>
#include <vector>

#include "app/command_state.h"

class CLarkstonefoldApp;
class CLarkstonefoldDoc;
class CLarkstonefoldView;
class QLabel;
class QMenu;
class QMimeData;
class QShortcut;

class CMainFrame : public QMainWindow {
    Q_OBJECT

  public:
    static constexpr int kStatusPaneWidth = 450;
    static constexpr int kModePaneWidth = 100;

    CMainFrame(CLarkstonefoldApp& application, CLarkstonefoldDoc& document);
    ~CMainFrame() override;

    // The frame that exists, on the user-interface thread; null before and
    // after it.
    static CMainFrame* Instance();

    CLarkstonefoldView* View() const { return m_view; }
    QLabel* StatusPane() const { return m_statusPane; }
    QLabel* ModePane() const { return m_modePane; }
    // The menu item of command id (the first recent file for 57616 while the
    // list is empty is the placeholder item); null when there is none.
    QAction* CommandAction(int id) const;
    const QList<QShortcut*>& Accelerators() const { return m_accelerators; }

    // Runs command id if its update handler lets it.
    void OnCommand(int id);
    // Asks the handler of command id whether it may run and is checked.
    void UpdateCommand(int id, CommandState& state);
    // Refreshes the panes and the states of every menu item.
    void RunIdlePass();
    // Shows the recent files in the File menu, most recent first.
    void SetRecentFiles(const std::vector<std::string>& files);

    void OnUpdateStatusText();
    void OnUpdateModeText();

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
    // The one local file a drag carries, if it carries exactly that.
    // The dropped file's name as the file layer takes it, or empty.
    static std::string DroppedFile(const QMimeData* data);
    void PreCreateWindow();
    void OnCreate(CLarkstonefoldDoc& document);
    void CreateMenus();
    void CreateAccelerators();
    QAction* AddCommand(QMenu* menu, const QString& text, int id);
    void ScheduleIdlePass();
    bool FileCommandsAvailable() const;

    CLarkstonefoldApp& m_application;
    CLarkstonefoldView* m_view = nullptr;
    QLabel* m_statusPane = nullptr;
    QLabel* m_modePane = nullptr;
    QAction* m_recentPlaceholder = nullptr;
    QList<QAction*> m_recentFileActions;
    QList<QShortcut*> m_accelerators;
    bool m_idlePassPending = false;
};
