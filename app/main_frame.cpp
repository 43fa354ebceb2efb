#include "app/main_frame.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QShortcut>
#include <QStatusBar>
#include <QTimer>
#include <QUrl>

#include "app/about_dialog.h"
#include "app/file_dialogs.h"
#include "app/larkstonefold_view.h"
#include "app/user_interface_thread.h"
#include "flow/shared_state.h"
#include "ui/command_ids.h"
#include "ui/form_layout.h"
#include "ui/menus.h"

namespace {

constexpr const char* kCommandIdProperty = "commandId";

CMainFrame* g_mainFrame = nullptr;

bool IsRecentFileCommand(int id) {
    return id >= ID_FILE_MRU_FILE1 && id < ID_FILE_MRU_FILE1 + kMaxRecentFiles;
}

Qt::Key QtKey(AcceleratorKey key) {
    switch (key) {
        case AcceleratorKey::N:
            return Qt::Key_N;
        case AcceleratorKey::O:
            return Qt::Key_O;
        case AcceleratorKey::S:
            return Qt::Key_S;
        case AcceleratorKey::Z:
            return Qt::Key_Z;
        case AcceleratorKey::X:
            return Qt::Key_X;
        case AcceleratorKey::C:
            return Qt::Key_C;
        case AcceleratorKey::V:
            return Qt::Key_V;
        case AcceleratorKey::Backspace:
            return Qt::Key_Backspace;
        case AcceleratorKey::Delete:
            return Qt::Key_Delete;
        case AcceleratorKey::Insert:
            return Qt::Key_Insert;
        case AcceleratorKey::F6:
            break;
    }
    return Qt::Key_F6;
}

// Names as the toolkit shows and takes them, and as the file layer takes them.
QString ShownName(const std::string& path) {
    return QFile::decodeName(QByteArray::fromStdString(path));
}
std::string FileLayerName(const QString& name) {
    return QFile::encodeName(name).toStdString();
}

}  // namespace

CMainFrame::CMainFrame(CLarkstonefoldDoc& document, SettingsStore& recentStore,
                       SettingsStore& optionsStore) {
    g_mainFrame = this;
    PreCreateWindow();
    OnCreate(document, recentStore, optionsStore);
    CreateMenus();
    CreateAccelerators();

    // The client area is the form, 604 x 432, with the menu bar above it and
    // a status bar of one menu-bar height below.
    const int barHeight = menuBar()->sizeHint().height();
    statusBar()->setFixedHeight(barHeight);
    setFixedSize(kFormWidth, barHeight + kFormHeight + barHeight);

    setAcceptDrops(true);
    qApp->installEventFilter(this);
    // A worker changes the status texts and wakes this thread for the panes.
    SetUserInterfaceWakeUp([] {
        PostToUserInterfaceThread(nullptr, [] {
            if (CMainFrame* frame = CMainFrame::Instance()) {
                frame->RunIdlePass();
            }
        });
    });
}

CMainFrame::~CMainFrame() {
    SetUserInterfaceWakeUp({});
    qApp->removeEventFilter(this);
    if (g_mainFrame == this) {
        g_mainFrame = nullptr;
    }
}

CMainFrame* CMainFrame::Instance() {
    return g_mainFrame;
}

WindowController& CMainFrame::Controller() const {
    return m_view->Controller();
}

void CMainFrame::PreCreateWindow() {
    // Caption, system menu and minimise box: no sizing border, no maximise.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    // The document's name never joins the caption.
    setWindowTitle(QStringLiteral("Larkstonefold"));
    move(100, 100);
}

void CMainFrame::OnCreate(CLarkstonefoldDoc& document, SettingsStore& recentStore,
                          SettingsStore& optionsStore) {
    m_view = new CLarkstonefoldView(document, *this, recentStore, optionsStore, this);
    setCentralWidget(m_view);
    // Its controls are attached before the document framework's first
    // initial update reaches the controllers.
    m_view->DoDataExchange();

    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("statusBar"));
    bar->setSizeGripEnabled(false);
    bar->setStyleSheet(QStringLiteral("QStatusBar::item { border: none; }"));
    const auto pane = [bar](const char* indicator, int id) {
        const QString text = QString::fromUtf8(indicator);
        auto* label = new QLabel(text, bar);
        label->setProperty(kCommandIdProperty, id);
        label->setFrameShape(QFrame::NoFrame);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        label->setFixedWidth(label->fontMetrics().horizontalAdvance(text));
        bar->addWidget(label);
        return label;
    };
    m_statusPane = pane(kStatusIndicator, ID_INDICATOR_STATUS);
    m_modePane = pane(kModeIndicator, ID_INDICATOR_MODE);
}

QAction* CMainFrame::AddCommand(QMenu* menu, const MenuItem& item) {
    // The text after a tab is shown at the right as the shortcut; none of
    // these items has a key of its own (the accelerators do).
    QAction* action = menu->addAction(QString::fromUtf8(item.text));
    action->setProperty(kCommandIdProperty, item.id);
    const int id = item.id;
    connect(action, &QAction::triggered, this, [this, id] { OnCommand(id); });
    // The prompts are kept, though none is ever shown: the status bar has no
    // pane for them.
    if (item.prompt != nullptr) {
        action->setStatusTip(QString::fromUtf8(item.prompt));
    }
    action->setCheckable(item.checkable);
    return action;
}

void CMainFrame::CreateMenus() {
    for (const MenuPopup& popup : MainMenu()) {
        QMenu* menu = menuBar()->addMenu(QString::fromUtf8(popup.title));
        for (const MenuItem& item : popup.items) {
            if (item.text == nullptr) {
                menu->addSeparator();
            } else if (item.id == ID_FILE_MRU_FILE1) {
                // The placeholder, then the recent files that take its place.
                m_recentPlaceholder = AddCommand(menu, item);
                for (int i = 0; i < kMaxRecentFiles; ++i) {
                    QAction* recent = AddCommand(menu, {"", ID_FILE_MRU_FILE1 + i});
                    recent->setVisible(false);
                    m_recentFileActions.append(recent);
                }
            } else {
                AddCommand(menu, item);
            }
        }
        // Like the idle pass before a menu drops down: items show the truth.
        connect(menu, &QMenu::aboutToShow, this, &CMainFrame::RunIdlePass);
    }
}

void CMainFrame::CreateAccelerators() {
    for (const Accelerator& entry : ::Accelerators()) {
        Qt::KeyboardModifiers modifiers;
        modifiers.setFlag(Qt::ControlModifier, entry.ctrl);
        modifiers.setFlag(Qt::AltModifier, entry.alt);
        modifiers.setFlag(Qt::ShiftModifier, entry.shift);
        auto* shortcut =
            new QShortcut(QKeySequence(QKeyCombination(modifiers, QtKey(entry.key))), this);
        shortcut->setContext(Qt::WindowShortcut);
        shortcut->setProperty(kCommandIdProperty, entry.id);
        const int id = entry.id;
        connect(shortcut, &QShortcut::activated, this, [this, id] { OnCommand(id); });
        m_accelerators.append(shortcut);
    }
}

QAction* CMainFrame::CommandAction(int id) const {
    if (IsRecentFileCommand(id)) {
        const int index = id - ID_FILE_MRU_FILE1;
        if (m_recentFileActions[index]->isVisible()) {
            return m_recentFileActions[index];
        }
        return index == 0 ? m_recentPlaceholder : nullptr;
    }
    for (QMenu* menu : menuBar()->findChildren<QMenu*>()) {
        for (QAction* action : menu->actions()) {
            if (action->property(kCommandIdProperty).toInt() == id) {
                return action;
            }
        }
    }
    return nullptr;
}

void CMainFrame::UpdateCommand(int id, CommandState& state) {
    state = Controller().UpdateCommand(id);
}

void CMainFrame::OnCommand(int id) {
    Controller().OnCommand(id);
    ScheduleIdlePass();
}

void CMainFrame::OnUpdateStatusText() {
    m_statusPane->setEnabled(true);
    const QString text = QString::fromStdString(g_statusText.Get());
    if (m_statusPane->text() != text) {
        m_statusPane->setText(text);
    }
    m_statusPane->setFixedWidth(kStatusPaneWidth);
}

void CMainFrame::OnUpdateModeText() {
    m_modePane->setEnabled(true);
    const QString text = QString::fromStdString(g_modeText.Get());
    if (m_modePane->text() != text) {
        m_modePane->setText(text);
    }
    m_modePane->setFixedWidth(kModePaneWidth);
}

void CMainFrame::RunIdlePass() {
    OnUpdateStatusText();
    OnUpdateModeText();
    for (QMenu* menu : menuBar()->findChildren<QMenu*>()) {
        for (QAction* action : menu->actions()) {
            const QVariant id = action->property(kCommandIdProperty);
            if (!id.isValid()) {
                continue;
            }
            CommandState state = Controller().UpdateCommand(id.toInt());
            if (action == m_recentPlaceholder) {
                state.Enable(false);
            }
            action->setEnabled(state.IsEnabled());
            if (action->isCheckable()) {
                action->setChecked(state.IsChecked());
            }
        }
    }
}

void CMainFrame::ScheduleIdlePass() {
    if (m_idlePassPending) {
        return;
    }
    m_idlePassPending = true;
    QTimer::singleShot(0, this, [this] {
        m_idlePassPending = false;
        RunIdlePass();
    });
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Shortcut:
            ScheduleIdlePass();
            break;
        default:
            break;
    }
    return QMainWindow::eventFilter(watched, event);
}

bool CMainFrame::event(QEvent* event) {
    // No prompts: the status bar has no message pane to show them in.
    if (event->type() == QEvent::StatusTip) {
        return true;
    }
    return QMainWindow::event(event);
}

std::string CMainFrame::DroppedFile(const QMimeData* data) {
    if (data == nullptr || !data->hasUrls() || data->urls().size() != 1 ||
        !data->urls().front().isLocalFile()) {
        return std::string();
    }
    // The name's bytes from the address itself: as text (toLocalFile) a name
    // that is not UTF-8 would lose its other bytes.
    const QUrl& url = data->urls().front();
    if (!url.host().isEmpty()) {
        return FileLayerName(url.toLocalFile());
    }
    return QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()).toStdString();
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event) {
    if (Controller().CanDropFiles() && !DroppedFile(event->mimeData()).empty()) {
        event->acceptProposedAction();
    }
}

void CMainFrame::dropEvent(QDropEvent* event) {
    if (Controller().OnDropFiles({DroppedFile(event->mimeData())})) {
        event->acceptProposedAction();
        ScheduleIdlePass();
    }
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    // The stop flag first; a computer turn still deciding ends before the
    // view and the document go.
    Controller().OnClose();
    event->accept();
}

// ---------------------------------------------------------------- WindowSystem

std::string CMainFrame::AskOpenFileName() {
    const QString name = ::AskOpenFileName(this);
    return name.isEmpty() ? std::string() : FileLayerName(name);
}

std::string CMainFrame::AskSaveFileName(const std::string& proposedName) {
    const QString name = ::AskSaveFileName(this, ShownName(proposedName));
    return name.isEmpty() ? std::string() : FileLayerName(name);
}

void CMainFrame::ShowAboutBox() {
    CAboutDlg about(this);
    about.exec();
}

void CMainFrame::ShowMainWindow() {
    show();
    RunIdlePass();
}

bool CMainFrame::StatusBarVisible() const {
    return !statusBar()->isHidden();
}

void CMainFrame::SetStatusBarVisible(bool visible) {
    statusBar()->setVisible(visible);
}

void CMainFrame::CloseMainWindow() {
    close();
}

bool CMainFrame::FileMenuEnabled() const {
    const QList<QAction*> popups = menuBar()->actions();
    return popups.isEmpty() || popups.front()->isEnabled();
}

void CMainFrame::ShowRecentFiles(const std::vector<std::string>& files) {
    for (int i = 0; i < m_recentFileActions.size(); ++i) {
        QAction* action = m_recentFileActions[i];
        if (i < static_cast<int>(files.size())) {
            action->setText(ShownName(RecentFileMenuText(i, files[static_cast<std::size_t>(i)])));
            action->setVisible(true);
        } else {
            action->setVisible(false);
        }
    }
    m_recentPlaceholder->setVisible(files.empty());
}

std::string CMainFrame::ClipboardText() {
    return QGuiApplication::clipboard()->text().toStdString();
}

void CMainFrame::SetClipboardText(const std::string& text) {
    QGuiApplication::clipboard()->setText(QString::fromStdString(text));
}

void CMainFrame::SetCountTexts(const std::string& moves, const std::string& black,
                               const std::string& white) {
    m_view->SetCountTexts(moves, black, white);
}

void CMainFrame::SetUpMoveListColumns(const std::vector<std::string>& titles, int width) {
    m_view->SetUpMoveListColumns(titles, width);
}

void CMainFrame::RedrawBoardOverlay() {
    m_view->RedrawBoardOverlay();
}
